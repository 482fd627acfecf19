/*
 * Checks the automation commands that drive and observe the ads: setting a network's readiness,
 * ending the ad on screen, and collecting log lines and analytics events. Requests go in as JSON
 * through Send, and the tests compare the answer with the state of the networks, preferences and
 * screen behind it. The log and events commands hand out what has gathered and empty it, so those
 * tests drain it once before acting.
 */
#include <gtest/gtest.h>

#include "ads/ad_commands.h"
#include "ads_fixture.h"
#include "engine/automation.h"
#include "engine/pref_store.h"
#include "platform/ads/test_ad_screen.h"

namespace {

using ads_test::AdsFixture;
using nlohmann::json;

// The base is built first, so the commands are registered on an engine whose ad scene is already
// running. The automation object is also destroyed before that engine.
struct CommandsFixture : AdsFixture {
    hw::Automation automation;
    CommandsFixture() { highwire::RegisterAdCommands(automation, engine); }
    json Send(const json& request) { return automation.Handle(request); }
};

TEST(AdCommands, AdnetSetsReadinessAndRejectsBadArguments) {
    CommandsFixture f;
    auto answer =
        f.Send({{"cmd", "adnet"}, {"network", 2}, {"ready", "after"}, {"after", 1}, {"loading", 0.5}});
    ASSERT_TRUE(answer["ok"]) << answer.dump();
    EXPECT_EQ(answer["ready"], "after");
    EXPECT_EQ(answer["after"], 1);
    // Looks at the network itself, since the answer could echo the request without applying it.
    EXPECT_EQ(f.networks->network(2)->readiness(), highwire::AdReadiness::After);
    EXPECT_FLOAT_EQ(f.networks->network(2)->loadingTime(), 0.5f);
    // One fault per request: a network beyond 0 to 3, a fractional one, none at all, an unknown
    // readiness word, "after" without its count or with a negative one, and a negative loading
    // time.
    const json bad[] = {
        {{"cmd", "adnet"}, {"network", 4}, {"ready", "ready"}},
        {{"cmd", "adnet"}, {"network", 1.5}, {"ready", "ready"}},
        {{"cmd", "adnet"}, {"ready", "ready"}},
        {{"cmd", "adnet"}, {"network", 0}, {"ready", "sometimes"}},
        {{"cmd", "adnet"}, {"network", 0}, {"ready", "after"}},
        {{"cmd", "adnet"}, {"network", 0}, {"ready", "after"}, {"after", -1}},
        {{"cmd", "adnet"}, {"network", 0}, {"ready", "ready"}, {"loading", -2}},
    };
    for (const auto& request : bad) {
        const auto a = f.Send(request);
        EXPECT_FALSE(a["ok"]) << request.dump();
        EXPECT_TRUE(a["error"].is_string());
    }
}

TEST(AdCommands, AdEndsTheShowingAdAndIsAnErrorWhenNoneShows) {
    CommandsFixture f;
    auto none = f.Send({{"cmd", "ad"}, {"action", "finish"}});
    EXPECT_FALSE(none["ok"]);
    EXPECT_EQ(none["error"], "no ad is showing");
    struct Case {
        const char* action;
        const char* result;
        int coins;
    };
    // Only a video watched to the end pays the 100 coins; skipping or closing it pays nothing.
    const Case cases[] = {{"finish", "finished", 100}, {"skip", "skipped", 0}, {"close", "closed", 0}};
    for (const auto& c : cases) {
        // The preferences outlive each round, so without this reset the 100 coins of "finish"
        // would still be there when "skip" expects 0.
        f.prefs->SetInt("coins", 0);
        f.prefs->SetInt("Adsid", 0);
        // The fixture leaves the networks at NoFill, so network 0 is the only one that can show
        // the ad.
        ASSERT_TRUE(f.Send({{"cmd", "adnet"}, {"network", 0}, {"ready", "ready"}})["ok"]);
        f.ads().FreeCash_Counter = 0;
        f.ads().FreeCash();
        auto a = f.Send({{"cmd", "ad"}, {"action", c.action}});
        ASSERT_TRUE(a["ok"]) << a.dump();
        EXPECT_EQ(a["network"], 0);
        EXPECT_EQ(a["format"], "rewarded video");
        EXPECT_EQ(a["result"], c.result);
        EXPECT_EQ(f.prefs->GetInt("coins"), c.coins) << c.action;
        EXPECT_FALSE(f.networks->screen().showing);
    }
    // By now no ad is showing, and "watch" is none of the actions used above; the test asks only
    // that it is refused.
    EXPECT_FALSE(f.Send({{"cmd", "ad"}, {"action", "watch"}})["ok"]);
}

TEST(AdCommands, LogReturnsTheDiagnosticLinesSinceTheLastCall) {
    CommandsFixture f;
    f.Send({{"cmd", "log"}});
    f.ads().PauseMenuAds();
    auto a = f.Send({{"cmd", "log"}});
    ASSERT_TRUE(a["ok"]);
    ASSERT_FALSE(a["lines"].empty());
    EXPECT_EQ(a["lines"][0], "PauseMenuAds counter: 0");
    EXPECT_TRUE(f.Send({{"cmd", "log"}})["lines"].empty());
}

TEST(AdCommands, EventsReturnBothServicesInOrder) {
    CommandsFixture f;
    f.Send({{"cmd", "events"}});
    f.ads().TotalGamePlayTime = 180.0f;
    f.ads().ItemPurchaseEventLog("Vehicle", 3000);
    f.ads().PauseEventLog();
    auto a = f.Send({{"cmd", "events"}});
    ASSERT_TRUE(a["ok"]);
    // Two calls give four events, because each is reported to both services, usageAnalytics first.
    // The 180 s of play time appear in the pause event as 0:3:0, three whole minutes.
    ASSERT_EQ(a["events"].size(), 4u);
    EXPECT_EQ(a["events"][0]["service"], "usageAnalytics");
    EXPECT_EQ(a["events"][0]["event"], "ItemPurchased_Name:Vehicle_ItemPrice:3000");
    EXPECT_EQ(a["events"][1]["service"], "appEvents");
    EXPECT_EQ(a["events"][1]["value"], 3000.0);
    EXPECT_EQ(a["events"][2]["event"], "GamePaused_AtGameTime:0:3:0");
    EXPECT_EQ(a["events"][3]["parameters"]["description"], "Game Paused");
    EXPECT_TRUE(f.Send({{"cmd", "events"}})["events"].empty());
}

}  // namespace
