/*
 * Follows the ad scheduler through one headless process, from the first scene into the main menu,
 * and then reads the report that quitting leaves on disk. The process works on a scratch data
 * folder. It lives in an inner block, so it has ended before the report is opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"

namespace {

using nlohmann::json;

TEST(AdsProtocol, SchedulerStartsInTheFirstSceneAndSurvivesIntoTheMenu) {
    const testpaths::ScratchFolder dir{"e2e-ads"};
    {
        e2e::GameProcess game({"--headless", "--device", "android", "--data-dir", dir.string()});
        ASSERT_TRUE(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"].get<bool>());
        auto log = game.Ask({{"cmd", "log"}});
        ASSERT_TRUE(log["ok"].get<bool>()) << log.dump();
        EXPECT_NE(std::find(log["lines"].begin(), log["lines"].end(),
                            "OnInitCompleteCalled IsLoggedIn='False' IsInitialized='True'"),
                  log["lines"].end())
            << log.dump();

        auto net =
            game.Ask({{"cmd", "adnet"}, {"network", 3}, {"ready", "after"}, {"after", 2}, {"loading", 0}});
        ASSERT_TRUE(net["ok"].get<bool>()) << net.dump();
        EXPECT_EQ(net["ready"], "after");
        // No ad has been opened yet, so the skip has to be refused with an error instead of being
        // silently accepted.
        auto none = game.Ask({{"cmd", "ad"}, {"action", "skip"}});
        EXPECT_FALSE(none["ok"].get<bool>());
        EXPECT_EQ(none["error"], "no ad is showing");

        game.Ask({{"cmd", "seconds"}, {"s", 4}});
        EXPECT_EQ(game.Ask({{"cmd", "scene"}})["scene"], "MainMenu");
        auto loader = game.Ask({{"cmd", "inspect"}, {"path", "AdsLoader"}, {"component", "AdsLoader"}});
        ASSERT_TRUE(loader["ok"].get<bool>()) << loader.dump();
        const json& fields = loader.contains("fields") ? loader["fields"] : loader;
        EXPECT_EQ(fields["PauseMenuSequence"], json({0, 2, 1, 3})) << loader.dump();
        // Two frames and four seconds have been run, so a total above 3.9 shows that the time
        // counted in the first scene was kept across the scene change.
        EXPECT_GT(fields["TotalGamePlayTime"].get<double>(), 3.9);
        game.Ask({{"cmd", "quit"}});
    }
    // The quit report of the usage-analytics sender, written as a JSON line.
    std::ifstream in(dir / "usage_analytics.jsonl");
    // Keeps the last line of the file, since the quit event is written after any others. A missing
    // file leaves it empty, which the assertion catches before parsing.
    std::string line, last;
    while (std::getline(in, line)) last = line;
    ASSERT_FALSE(last.empty());
    EXPECT_TRUE(json::parse(last)["event"].get<std::string>().starts_with("GameQuit_GameplayTime: 0:0:"));
}

}  // namespace
