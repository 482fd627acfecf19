/*
 * Drives the game as a headless child process with JSON requests and checks the ad rotation and
 * the no-fill report from outside. Forcing an outcome on the ad networks makes the results
 * predictable. The order matters: one frame runs first so the scheduler has started the networks,
 * then the networks are configured, and after that ads are requested. Results are read back from
 * the console's text, the game log and component fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"

namespace {

using nlohmann::json;

// `--scene Test` opens the console in the real game; the pane shows the rotation of the live scheduler.
TEST(AdConsoleProtocol, SceneTestOpensTheConsoleAndItsPaneShowsTheRotation) {
    e2e::GameProcess game({"--headless", "--device", "android", "--scene", "Test"});
    ASSERT_EQ(game.Ask({{"cmd", "scene"}})["scene"], "Test");
    game.Ask({{"cmd", "frames"}, {"n", 1}});  // the scheduler starts the networks
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(game.Ask({{"cmd", "adnet"}, {"network", n}, {"ready", "nofill"}, {"loading", 0}})["ok"]);
    game.Ask({{"cmd", "frames"}, {"n", 2}});
    ASSERT_TRUE(game.Ask({{"cmd", "click"}, {"path", "Canvas/Console/ClearLogBtn"}})["ok"]);
    // Five clicks on four networks take the rotation one step past its end, so the wrap back to
    // the first network shows as well.
    for (int i = 0; i < 5; ++i) {
        auto click = game.Ask({{"cmd", "click"}, {"path", "Canvas/Console/Placements/PauseMenuAdsBtn"}});
        ASSERT_TRUE(click["ok"].get<bool>()) << click.dump();
    }
    auto pane = game.Ask({{"cmd", "state"}, {"path", "Canvas/Console/LogPane/DebugText"}});
    ASSERT_TRUE(pane["ok"].get<bool>()) << pane.dump();
    const std::string text = pane["text"];
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '\n');
    std::vector<std::string> counters;
    // The searched phrase is 22 characters long, so at + 22 is the digit behind it. One character
    // is enough because the counter stays between 0 and 3.
    for (size_t at = text.find("PauseMenuAds counter: "); at != std::string::npos;
         at = text.find("PauseMenuAds counter: ", at + 1))
        counters.push_back(text.substr(at + 22, 1));
    EXPECT_EQ(counters, (std::vector<std::string>{"0", "1", "2", "3", "0"})) << text;
    EXPECT_NE(text.find("Ad network 2 video: no ad ready"), std::string::npos);
}

// The billboard of the race asks network 0 once; with no fill its failure line names the message.
TEST(AdConsoleProtocol, TheRaceBillboardReportsANativeNoFillWithItsMessage) {
    e2e::GameProcess game({"--headless", "--device", "android", "--scene", "Test"});
    game.Ask({{"cmd", "frames"}, {"n", 1}});
    auto net = game.Ask({{"cmd", "adnet"}, {"network", 0}, {"ready", "nofill"}, {"message", "No fill."}});
    ASSERT_TRUE(net["ok"].get<bool>()) << net.dump();
    EXPECT_EQ(net["message"], "No fill.");
    // The preferences are written before GamePlay loads, so the scene finds mode, level and
    // tutorial state in place when it starts.
    game.Ask({{"cmd", "setpref"}, {"key", "Mode"}, {"type", "int"}, {"value", 0}});
    game.Ask({{"cmd", "setpref"}, {"key", "LevelNoSingle"}, {"type", "int"}, {"value", 1}});
    game.Ask({{"cmd", "setpref"}, {"key", "OneTimeTutorial"}, {"type", "int"}, {"value", 1}});
    game.Ask({{"cmd", "log"}});
    game.Ask({{"cmd", "load"}, {"scene", "GamePlay"}});
    game.Ask({{"cmd", "seconds"}, {"s", 3}});
    auto log = game.Ask({{"cmd", "log"}});
    int failures = 0;
    // Counts exact matches: a true comparison adds 1, so a retry that logs the same line again
    // would make the total 2 and fail.
    for (const auto& line : log["lines"]) failures += line == "Native ad failed to load: No fill.";
    EXPECT_EQ(failures, 1) << log.dump();
    auto panel = game.Ask({{"cmd", "inspect"}, {"component", "NativeAdPanel"}});
    ASSERT_TRUE(panel["ok"].get<bool>()) << panel.dump();
    EXPECT_FALSE(panel["fields"]["nativeAdLoaded"].get<bool>());
}

}  // namespace
