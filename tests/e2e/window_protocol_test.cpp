#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"
#include "tests/engine/render/render_test_picture.h"
#include "tests/scratch_folder.h"
#include "tests/virtual_display.h"

namespace {

using nlohmann::json;

// Distinct colours on a grid over the picture: a drawn frame has many, a blank or cleared one a few.
std::size_t Colours(const render_test::Picture& picture) {
    std::set<int> seen;
    for (int y = 0; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; x += 8) {
            const glm::ivec3 c = glm::ivec3(picture.At(x, y) * 255.0f + 0.5f);
            seen.insert(c.r << 16 | c.g << 8 | c.b);
        }
    return seen.size();
}

// Every answer of a game that reads its requests from a script, to its end.
std::vector<json> Answers(e2e::GameProcess& game) {
    std::vector<json> answers;
    for (std::string line = game.ReadLine(); !line.empty(); line = game.ReadLine())
        answers.push_back(json::parse(line));
    return answers;
}

TEST(WindowProtocol, StandardInputDrivesTheWindowedGame) {
    testpaths::VirtualDisplay xvfb;
    if (!testpaths::VirtualDisplay::Named()) GTEST_SKIP() << "no display and no Xvfb";
    const testpaths::ScratchFolder folder{"e2e-window"};
    const std::string dir = folder.string();
    e2e::GameProcess game({"--script", "-", "--seed", "5"});
    EXPECT_EQ(game.Ask({{"cmd", "renderstats"}})["output"], "window");
    EXPECT_EQ(game.Ask({{"cmd", "seconds"}, {"s", 4}})["frame"], 240) << "frames on the fixed 1/60 s clock";
    EXPECT_EQ(game.Ask({{"cmd", "scene"}})["scene"], "MainMenu");

    const json stats = game.Ask({{"cmd", "renderstats"}});
    EXPECT_EQ(stats["output"], "window");
    EXPECT_EQ(stats["width"], 1280);
    EXPECT_EQ(stats["height"], 720);
    EXPECT_GT(stats["drawCalls"].get<int>(), 0) << stats.dump();
    EXPECT_GT(stats["uiQuads"].get<int>(), 20) << stats.dump();

    const json shot = game.Ask({{"cmd", "screenshot"}, {"file", dir + "/menu.png"}});
    ASSERT_TRUE(shot["ok"].get<bool>()) << shot.dump();
    EXPECT_EQ(shot["source"], "window");
    const render_test::Picture menu = render_test::Load(dir + "/menu.png");
    EXPECT_EQ(menu.width, 1280);
    EXPECT_EQ(menu.height, 720);
    EXPECT_GT(Colours(menu), 100u);

    // A size of its own is drawn offscreen with the window's context, as on a phone's screen.
    const json phone = game.Ask({{"cmd", "screenshot"}, {"file", dir + "/phone.png"}, {"width", 1600}});
    EXPECT_EQ(phone["source"], "offscreen") << phone.dump();
    EXPECT_EQ(render_test::Load(dir + "/phone.png").width, 1600);
    EXPECT_EQ(game.Ask({{"cmd", "renderstats"}})["output"], "window");

    EXPECT_FALSE(game.Ask({{"cmd", "screenshot"}, {"file", dir + "/menu.jpg"}})["ok"].get<bool>());
    game.Ask({{"cmd", "quit"}});
    EXPECT_EQ(game.Wait(), 0);
}

// A race driven by a script file in the window runs the same frames as the headless game: the
// window only shows them.
TEST(WindowProtocol, AScriptedRaceInTheWindowDrivesAsTheHeadlessRace) {
    testpaths::VirtualDisplay xvfb;
    if (!testpaths::VirtualDisplay::Named()) GTEST_SKIP() << "no display and no Xvfb";
    const testpaths::ScratchFolder folder{"e2e-window-race"};
    const std::string dir = folder.string();
    const std::string script = dir + "/race.jsonl";
    {
        std::ofstream out(script);
        for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{{"Onetime", 1},
                                                                                 {"UnlockLevel", 3},
                                                                                 {"Mode", 1},
                                                                                 {"LevelNo", 3},
                                                                                 {"WeaponNo", 0},
                                                                                 {"OneTimeTutorial", 1}})
            out << json{{"cmd", "setpref"}, {"key", key}, {"value", value}}.dump() << "\n";
        out << R"({"cmd":"load","scene":"GamePlay"})"
            << "\n"
            << R"({"cmd":"state","path":"PlayerCar Sparrow"})"
            << "\n"
            << R"({"cmd":"autopilot","on":true})"
            << "\n"
            << R"({"cmd":"seconds","s":11.5})"
            << "\n"
            << R"({"cmd":"find","tag":"Player"})"
            << "\n"
            << R"({"cmd":"state","path":"PlayerCar Sparrow"})"
            << "\n"
            << R"({"cmd":"renderstats"})"
            << "\n"
            << json{{"cmd", "screenshot"}, {"file", dir + "/race.png"}}.dump() << "\n";
    }
    e2e::GameProcess windowed({"--script", script, "--seed", "4"});
    const std::vector<json> shown = Answers(windowed);
    EXPECT_EQ(windowed.Wait(), 0) << "the game ends with its script";
    e2e::GameProcess headless({"--headless", "--script", script, "--seed", "4"});
    const std::vector<json> unseen = Answers(headless);
    ASSERT_EQ(shown.size(), 14u);
    ASSERT_EQ(unseen.size(), shown.size());
    for (const json& answer : shown) EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(shown[10]["paths"], json::array({"PlayerCar Sparrow"}));

    const json& grid = shown[7]["position"];
    const json& car = shown[11]["position"];
    const json& sameCar = unseen[11]["position"];
    double moved = 0;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(car[axis].get<double>(), sameCar[axis].get<double>(), 1e-3) << "axis " << axis;
        moved += std::pow(car[axis].get<double>() - grid[axis].get<double>(), 2);
    }
    EXPECT_GT(std::sqrt(moved), 10.0) << "the autopilot drove off the grid after GO";

    const json& stats = shown[12];
    EXPECT_EQ(stats["output"], "window");
    EXPECT_GE(stats["drawCalls"].get<int>(), 10) << stats.dump();
    EXPECT_GT(stats["triangles"].get<long>(), 5000) << stats.dump();
    EXPECT_EQ(unseen[12]["output"], "none") << "headless, nothing was drawn before its screenshot";
    EXPECT_EQ(shown[13]["source"], "window");
    EXPECT_EQ(unseen[13]["source"], "offscreen");
    const render_test::Picture race = render_test::Load(dir + "/race.png");
    EXPECT_EQ(race.width, 1280);
    EXPECT_EQ(race.height, 720);
    EXPECT_GT(Colours(race), 200u);
    // Sky above, road below: the frame shows the race, not a cleared screen.
    EXPECT_GT(glm::length(race.Mean({0, 600}, {1280, 700}) - race.Mean({300, 40}, {980, 140})), 0.15f);
}

// The windowed game on the real clock sends its quit report too, as the headless one does.
TEST(WindowProtocol, AWindowedRunSendsTheQuitReport) {
    testpaths::VirtualDisplay xvfb;
    if (!testpaths::VirtualDisplay::Named()) GTEST_SKIP() << "no display and no Xvfb";
    const testpaths::ScratchFolder folder{"e2e-window-quit"};
    const std::string dir = folder.string();
    {
        e2e::GameProcess game({"--frames", "20", "--data-dir", dir});
        EXPECT_EQ(game.Wait(), 0);
    }
    std::ifstream in(std::filesystem::path(dir) / "usage_analytics.jsonl");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    ASSERT_FALSE(last.empty());
    EXPECT_TRUE(json::parse(last)["event"].get<std::string>().starts_with("GameQuit_")) << last;
}

// With no session bus named, starting SDL's video forks a child to launch one. A child forked while
// another of the game's threads holds a lock (the allocator's) can hang before it runs anything, so the
// windowed game starts no thread before its video: the launcher finds its parent with one thread.
TEST(WindowProtocol, TheWindowedGameStartsItsVideoBeforeAnyThread) {
    testpaths::VirtualDisplay xvfb;
    if (!testpaths::VirtualDisplay::Named()) GTEST_SKIP() << "no display and no Xvfb";
    const testpaths::ScratchFolder folder{"e2e-window-fork"};
    const std::filesystem::path bin = folder / "bin";
    const std::filesystem::path threads = folder / "threads";
    std::filesystem::create_directories(bin);
    {
        std::ofstream launcher(bin / "dbus-launch");
        launcher << "#!/bin/sh\nls /proc/$PPID/task | wc -l > '" << threads.string() << "'\nexit 1\n";
    }
    std::filesystem::permissions(bin / "dbus-launch", std::filesystem::perms::owner_all);
    const std::string path =
        bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    e2e::GameProcess game({"--frames", "5", "--data-dir", (folder / "data").string()}, {},
                          {"PATH=" + path, "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"});
    EXPECT_EQ(game.Wait(), 0);
    std::ifstream in(threads);
    if (!in) GTEST_SKIP() << "starting video launched no session bus here";
    int count = 0;
    in >> count;
    EXPECT_EQ(count, 1) << "threads of the game when its video started";
}

}  // namespace
