/*
 * Drives the headless game through its protocol to check the tutorial's path to its final panel
 * and that notifications are scheduled once. The local Game wraps the process: Ok fails the test
 * on a refused request, while Active and Pref ask without that check. Waiting is done by advancing
 * game time, so the limits do not depend on the machine's speed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"

namespace {

using nlohmann::json;

struct Game {
    e2e::GameProcess process;
    explicit Game(std::vector<std::string> args) : process(std::move(args)) {}

    json Ok(const json& request) {
        json answer = process.Ask(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    void Seconds(double s) { Ok({{"cmd", "seconds"}, {"s", s}}); }
    void Click(const std::string& path) {
        Ok({{"cmd", "click"}, {"path", path}});
        // Two frames pass so that the click's effects can show before the next query.
        Ok({{"cmd", "frames"}, {"n", 2}});
    }
    bool Active(const std::string& path) {
        // An answer without an "active" field counts as inactive, so a path that is not there yet
        // can be polled without failing the test.
        return process.Ask({{"cmd", "state"}, {"path", path}}).value("active", false);
    }
    std::string Scene() { return Ok({{"cmd", "scene"}})["scene"]; }
    int Pref(const std::string& key) {
        return process.Ask({{"cmd", "pref"}, {"key", key}, {"type", "int"}})["value"];
    }
};

TEST(TutorialEndToEnd, FromTheMenuTheAutopilotReachesTheCompletePanelWhichLeadsToSoloLevelOne) {
    Game g({"--headless", "--seed", "4"});
    g.Seconds(4);
    ASSERT_EQ(g.Scene(), "MainMenu");
    // Starting from Mode 1 gives the later check for 0 its meaning: the level button must have
    // changed it.
    g.Ok({{"cmd", "setpref"}, {"key", "Mode"}, {"type", "int"}, {"value", 1}});
    g.Click("Canvas/HomePanel/TutorialBtn");
    ASSERT_EQ(g.Scene(), "Tutorial");
    g.Ok({{"cmd", "autopilot"}, {"on", true}});

    g.Seconds(10);
    EXPECT_TRUE(g.Active("StartingScene")) << "the intro plays";
    EXPECT_FALSE(g.Active("Canvas/TutorialComplete"));
    double waited = 10;
    // Polls each game second and gives up at 120; the ASSERT after the loop tells a reached panel
    // from a timeout.
    while (!g.Active("Canvas/TutorialComplete") && waited < 120) {
        g.Seconds(1);
        waited += 1;
    }
    ASSERT_TRUE(g.Active("Canvas/TutorialComplete")) << "after " << waited << " s";
    EXPECT_FALSE(g.Active("StartingScene"));

    g.Click("Canvas/TutorialComplete/Panel/Level1Btn");
    EXPECT_EQ(g.Pref("Mode"), 0);
    EXPECT_EQ(g.Pref("LevelNoSingle"), 1);
    g.Seconds(1);
    ASSERT_TRUE(g.Active("Canvas/LoadingWindow/LoadButton")) << "the loading screen waits for its button";
    g.Click("Canvas/LoadingWindow/LoadButton");
    g.Seconds(0.5);
    ASSERT_EQ(g.Scene(), "GamePlay");
    EXPECT_TRUE(g.Active("Levels/Level 1")) << "solo level 1";
}

TEST(TutorialEndToEnd, TheMenuButtonGoesBackToTheMenu) {
    Game g({"--headless", "--seed", "4"});
    g.Ok({{"cmd", "load"}, {"scene", "Tutorial"}});
    g.Ok({{"cmd", "autopilot"}, {"on", true}});
    double waited = 0;
    while (!g.Active("Canvas/TutorialComplete") && waited < 120) {
        g.Seconds(2);
        waited += 2;
    }
    ASSERT_TRUE(g.Active("Canvas/TutorialComplete"));
    g.Click("Canvas/TutorialComplete/Panel/MenuBtn");
    EXPECT_EQ(g.Scene(), "MainMenu");
}

TEST(NotificationsEndToEnd, TheBatchIsScheduledOnceAndItsRecordsOutliveTheGame) {
    // Declared outside the block, so the folder outlasts the first game and the second one starts
    // on the same data.
    const testpaths::ScratchFolder data{"e2e-notify"};
    {
        Game g({"--headless", "--seed", "2", "--data-dir", data.string()});
        g.Seconds(16);
        const json listed = g.Ok({{"cmd", "notifications"}});
        ASSERT_EQ(listed["channels"].size(), 7u);
        ASSERT_EQ(listed["notifications"].size(), 7u);
        for (int i = 0; i < 7; ++i) {
            const json& n = listed["notifications"][i];
            EXPECT_EQ(n["channelId"], "channel_" + std::to_string(i));
            EXPECT_EQ(n["title"], "Highwire");
            const long long ahead = n["fireTimeEpoch"].get<long long>() - n["sentAtEpoch"].get<long long>();
            // The delay must lie between 36 and 47 hours, 129600 to 169200 seconds, with one
            // second of slack at each end.
            EXPECT_GE(ahead, 36 * 3600 - 1);
            EXPECT_LE(ahead, 47 * 3600 + 1);
        }
        EXPECT_EQ(g.Pref("NotificationsSent"), 1);
    }
    Game again({"--headless", "--seed", "2", "--data-dir", data.string()});
    again.Seconds(16);
    const json listed = again.Ok({{"cmd", "notifications"}});
    // A second batch would make 14 records, and a lost store followed by no new batch would make
    // none.
    EXPECT_EQ(listed["notifications"].size(), 7u) << "kept from the first launch, not sent again";
}

}  // namespace
