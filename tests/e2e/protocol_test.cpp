/*
 * Checks the line protocol itself: one JSON answer per request, errors that leave the game
 * running, preferences kept on disk and scripts read from a file. Most tests write requests to the
 * game's input and read the answer back, while the script test only reads. AskRaw throws when the
 * output closes, so an answer after a bad line also shows that the game is still alive.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"
#include "tests/scratch_folder.h"

namespace {

using nlohmann::json;

TEST(Protocol, HeadlessGameGoesFromTheSplashToTheMenu) {
    e2e::GameProcess game({"--headless", "--seed", "7"});
    EXPECT_EQ(game.Ask({{"cmd", "scene"}})["scene"], "Splash");
    auto answer = game.Ask({{"cmd", "seconds"}, {"s", 4}});
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(game.Ask({{"cmd", "scene"}})["scene"], "MainMenu");
    EXPECT_EQ(game.Ask({{"cmd", "pref"}, {"key", "Onetime"}, {"type", "int"}})["ok"], true);
}

TEST(Protocol, MalformedAndUnknownRequestsAreAnsweredAndTheGameGoesOn) {
    e2e::GameProcess game({"--headless"});
    auto bad = game.AskRaw("{not json");
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_NE(bad["error"].get<std::string>().find("malformed"), std::string::npos);
    auto unknown = game.Ask({{"cmd", "fly"}});
    EXPECT_FALSE(unknown["ok"].get<bool>());
    auto noPath = game.Ask({{"cmd", "state"}, {"path", "No/Such/Object"}});
    EXPECT_FALSE(noPath["ok"].get<bool>());
    EXPECT_TRUE(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"].get<bool>());
}

TEST(Protocol, HostileLinesGetAnErrorAnswerAndTheGameGoesOn) {
    e2e::GameProcess game({"--headless"});
    // AskRaw sends these as they stand, since a JSON object could not produce most of them. They
    // cover broken UTF-8, a number too large for a double, a negative count, 50000 nested arrays,
    // and values that do not fit the type asked for: 1099511627776 is 2^40, beyond a 32-bit int,
    // and 1.5 is no whole id.
    const std::vector<std::string> lines = {
        "\xff\xfe\x80\x01garbage",
        "{\"cmd\":\"scene\xff\"}",
        R"({"cmd":"frames","n":1e400})",
        R"({"cmd":"frames","n":-1e308})",
        std::string(50000, '[') + std::string(50000, ']'),
        R"({"cmd":"setpref","key":"coins","type":"int","value":1099511627776})",
        R"({"cmd":"setpref","key":"x","type":"float","value":1e300})",
        R"({"cmd":"pointer","action":"down","x":1,"y":1,"id":1e300})",
        R"({"cmd":"pointer","action":"down","x":1,"y":1,"id":1.5})",
    };
    for (const std::string& line : lines) {
        // The nested line is 100000 characters long, so a failure names just the first 40.
        SCOPED_TRACE(line.substr(0, 40));
        const json answer = game.AskRaw(line);
        EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
    }
    EXPECT_EQ(game.Ask({{"cmd", "pref"}, {"key", "coins"}, {"type", "int"}})["value"], 0);
    EXPECT_TRUE(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"].get<bool>());
}

TEST(Protocol, PreferencesWrittenThroughTheProtocolSurviveARestart) {
    // Declared outside the inner block so that the folder outlives the first game and the second
    // can open it. The block's end waits for the first process to exit before the next one starts.
    const testpaths::ScratchFolder dir{"e2e-prefs"};
    {
        e2e::GameProcess game({"--headless", "--data-dir", dir.string()});
        EXPECT_TRUE(game.Ask({{"cmd", "setpref"}, {"key", "coins"}, {"type", "int"}, {"value", 1234}})["ok"]
                        .get<bool>());
        game.Ask({{"cmd", "quit"}});
    }
    e2e::GameProcess again({"--headless", "--data-dir", dir.string()});
    EXPECT_EQ(again.Ask({{"cmd", "pref"}, {"key", "coins"}, {"type", "int"}})["value"], 1234);
}

// Lines are answered one by one whatever separates them: blank and CRLF lines, a request split over
// several reads of a pipe, and a last line without its newline.
TEST(Protocol, AScriptIsAnsweredLineByLineToItsLastLineWithoutANewline) {
    const testpaths::ScratchFolder folder{"e2e-script-lines"};
    const std::string script = (folder / "lines.jsonl").string();
    {
        // Binary mode keeps the CRLF pairs as written. The 70000 spaces push the last request past
        // the first 64 KiB of the file.
        std::ofstream out(script, std::ios::binary);
        out << "\n  \r\n"
            << R"({"cmd":"frames","n":3})"
            << "\r\n\n"
            << R"({"cmd":"scene"})"
            << "\n"
            << std::string(70000, ' ') << R"({"cmd":"time"})";
    }
    e2e::GameProcess game({"--headless", "--script", script});
    const json frames = json::parse(game.ReadLine());
    EXPECT_EQ(frames["frame"], 3) << frames.dump();
    EXPECT_EQ(json::parse(game.ReadLine())["scene"], "Splash");
    // Still 3: neither the blank lines nor the scene request advanced a frame.
    EXPECT_EQ(json::parse(game.ReadLine())["frame"], 3);
    EXPECT_EQ(game.ReadLine(), "") << "three requests, three answers";
    // The pipe to the game is still open here, so the exit comes from the end of the script and
    // not from the end of input.
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
