/*
 * Plays the daily reward in the real menu, with the time coming from a local web server instead of
 * the public service. With an answer, the reward is claimed, doubled by a finished ad, and then
 * locked until the next day. Without one, the window has to stay closed while the rest of the menu
 * works. Web answers arrive outside the frame loop, so the tests wait for them and then run frames
 * before looking at the menu.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"
#include "tests/platform/web/local_http_server.h"

namespace {

using nlohmann::json;

const char* const Window = "Canvas/DailyRewards/RewardPanel";

// Wraps one game process and turns a refused request into a test failure, so the tests can read
// like a list of player actions.
class Menu {
  public:
    explicit Menu(std::vector<std::string> args) : game(Args(std::move(args))) {}
    json Ok(const json& request) {
        json answer = game.Ask(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    bool Active(const std::string& path) {
        return Ok({{"cmd", "state"}, {"path", path}})["active"].get<bool>();
    }
    int Pref(const std::string& key) { return Ok({{"cmd", "pref"}, {"key", key}})["value"].get<int>(); }
    void Click(const std::string& path) { Ok({{"cmd", "click"}, {"path", path}}); }
    void Frames(int n) { Ok({{"cmd", "frames"}, {"n", n}}); }
    /// From the splash into the menu, with every web request answered before the frames go on.
    void EnterMenu() {
        // At most 40 steps of 0.25 s, so the splash has 10 seconds of game time to reach the menu.
        for (int i = 0; i < 40 && Ok({{"cmd", "scene"}})["scene"] != "MainMenu"; ++i)
            Ok({{"cmd", "seconds"}, {"s", 0.25}});
        // A failed ASSERT leaves just this method, not the calling test, which then goes on to its
        // own checks.
        ASSERT_EQ(Ok({{"cmd", "scene"}})["scene"], "MainMenu");
        // A frame that handles one answer may send another request, so waiting and stepping are
        // repeated.
        for (int i = 0; i < 6; ++i) {
            Ok({{"cmd", "webwait"}, {"timeout", 10}});
            Frames(1);
        }
    }
    e2e::GameProcess game;

  private:
    // Static because it runs while the game member is still being constructed.
    static std::vector<std::string> Args(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        return args;
    }
};

TEST(DailyPrizeE2E, OnAPhoneTheFirstDayPaysAndAWatchedVideoPaysItAgain) {
    testing_web::LocalHttpServer server;
    // Atomic because the server's handler counts on a different thread from the one that checks
    // the total.
    std::atomic<int> asked{0};
    server.server().Get("/api/json/utc/now", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        res.set_content(
            R"({"currentDateTime":"2026-12-24T20:15Z","utcOffset":"00:00:00","dayOfTheWeek":"Thursday",)"
            R"("timeZoneName":"UTC","currentFileTime":134110089000000000,"ordinalDate":"2026-358",)"
            R"("serviceResponse":null})",
            "application/json");
    });
    server.Start();
    Menu menu({"--device", "android", "--setting", "worldClock/url=" + server.Url("/api/json/utc/now")});
    menu.EnterMenu();
    // All four networks get an ad, so the doubling video can be shown whichever network's turn it
    // is.
    for (int n = 0; n < 4; ++n)
        menu.Ok({{"cmd", "adnet"}, {"network", n}, {"ready", "ready"}, {"loading", 0}});

    ASSERT_TRUE(menu.Active(Window));
    EXPECT_TRUE(menu.Active("Canvas/HomePanel/DailyRewardBtn"));
    auto cell =
        menu.Ok({{"cmd", "state"}, {"path", "Canvas/DailyRewards/RewardPanel/Box/Days/Day1/RewardTxt"}});
    EXPECT_EQ(cell["text"], "100");
    auto due = menu.Ok({{"cmd", "state"}, {"path", "Canvas/DailyRewards/RewardPanel/Box/TextTimeDue"}});
    EXPECT_EQ(due["text"], "You can claim your reward!");

    // Later checks are relative to this balance: 100 more after the claim, 200 more after the
    // video.
    const int before = menu.Pref("coins");
    menu.Click("Canvas/DailyRewards/RewardPanel/Box/ClaimBtn");
    menu.Frames(2);
    EXPECT_EQ(menu.Pref("coins"), before + 100);
    EXPECT_EQ(menu.Pref("LastReward"), 1);
    auto saved = menu.Ok({{"cmd", "pref"}, {"key", "LastRewardTime"}, {"type", "string"}});
    // The first 16 characters reach to the minute. Seconds are left out because time moves on
    // between the server's answer and the claim.
    EXPECT_EQ(saved["value"].get<std::string>().substr(0, 16), "2026-12-24T20:15");
    ASSERT_TRUE(menu.Active("Canvas/DailyRewards/RewardPanel/PanelReward"));
    auto text =
        menu.Ok({{"cmd", "state"}, {"path", "Canvas/DailyRewards/RewardPanel/PanelReward/Box/TextReward"}});
    EXPECT_EQ(text["text"], "100 Coins!");

    menu.Click("Canvas/DailyRewards/RewardPanel/PanelReward/Box/DoubleBtn");
    menu.Frames(2);
    // The flag is 1 while the doubling is pending and returns to 0 once the finished video has
    // paid.
    EXPECT_EQ(menu.Pref("DoubleDailyReward"), 1);
    menu.Ok({{"cmd", "ad"}, {"action", "finish"}});
    menu.Frames(5);
    EXPECT_EQ(menu.Pref("coins"), before + 200);
    EXPECT_EQ(menu.Pref("DoubleDailyReward"), 0);
    EXPECT_FALSE(menu.Active("Canvas/DailyRewards/RewardPanel/PanelReward")) << "one video per claim";

    // Nothing more today; the window tells how long to wait.
    menu.Frames(1);
    due = menu.Ok({{"cmd", "state"}, {"path", "Canvas/DailyRewards/RewardPanel/Box/TextTimeDue"}});
    // The wait is a full day less the moments since the claim, hence 23:59 and some seconds, which
    // are not compared.
    EXPECT_TRUE(due["text"].get<std::string>().starts_with("Come back in 23:59:")) << due.dump();
    // One request served the whole visit: claiming and doubling did not ask for the time again.
    EXPECT_EQ(asked, 1);
    menu.Ok({{"cmd", "quit"}});
}

TEST(DailyPrizeE2E, WithoutTheWorldClockTheWindowStaysClosedAndTheMenuWorks) {
    Menu menu({});  // the world clock points at a closed loopback port
    menu.EnterMenu();
    EXPECT_FALSE(menu.Active(Window));
    EXPECT_FALSE(menu.Active("Canvas/HomePanel/DailyRewardBtn"));
    EXPECT_TRUE(menu.Active("Canvas/HomePanel/PlayBtn"));
    menu.Click("Canvas/HomePanel/PlayBtn");
    menu.Frames(2);
    EXPECT_TRUE(menu.Active("Canvas/ModePanel"));
    // An empty claim time shows that the failed clock request was not recorded as a claim.
    EXPECT_EQ(menu.Ok({{"cmd", "pref"}, {"key", "LastRewardTime"}, {"type", "string"}})["value"], "");
    menu.Ok({{"cmd", "quit"}});
}

}  // namespace
