/*
 * Checks which rewards are paid, when, and how the stored keys change. One group of tests sets the
 * keys by hand and calls GiveReward on the dispatcher; another requests ads through the scheduler,
 * ends them on the test screen and looks at the coins afterwards. FreeCash marks a pending request
 * and Adsid selects what it pays, while DoubleDailyReward is a separate flag that can pay in the
 * same call. Race rewards go to RaceScreen and the daily amount comes from MenuScreen, so tests
 * leave one out or destroy it to see what happens without a receiver.
 */
#include <gtest/gtest.h>

#include "ads/reward_receivers.h"
#include "ads_fixture.h"
#include "platform/ads/network0_ads.h"
#include "platform/ads/network1_ads.h"
#include "platform/ads/network2_ads.h"
#include "platform/ads/network3_ads.h"
#include "platform/ads/test_ad_screen.h"

namespace {

using ads_test::AdsFixture;
using ads_test::Options;
using highwire::OnRewardedComplete;
using highwire::TestAdEnd;

// Counts the calls it receives instead of acting on them, so a test can see both that the right
// reward came and that no other did.
class RaceScreen : public highwire::RaceRewardReceiver {
  public:
    int skips = 0, doubles = 0, spawns = 0;
    bool loadingShownAtSpawn = false;
    // The dispatcher reaches this screen through the registration; without it, race rewards would
    // be dropped as if no race were open.
    void Awake() override { RegisterRewardReceiver(); }
    void MissionSkipReward() override { ++skips; }
    void LevelComDoubleReward() override { ++doubles; }
    void PlayerSpawn() override {
        ++spawns;
        // Recorded during the call, because the indicator is switched off right after the spawn
        // and a later check could not tell the order.
        loadingShownAtSpawn = SimpleLoading && SimpleLoading->activeSelf();
    }
};

class MenuScreen : public highwire::MenuRewardReceiver {
  public:
    void Awake() override { RegisterRewardReceiver(); }
};

// The scheduler's fixture plus a race screen and a menu that receive rewards.
struct RewardFixture : AdsFixture {
    RaceScreen* race = nullptr;
    MenuScreen* menu = nullptr;
    hw::GameObject* loading = nullptr;
    // Leaving out a receiver imitates a reward that arrives when that screen is not open. The
    // matching pointer then stays null and must not be used by the test.
    explicit RewardFixture(Options o = {}, bool withRace = true, bool withMenu = true) : AdsFixture(o) {
        if (withRace) {
            auto& o2 = engine.activeScene().CreateRoot("Race");
            loading = &engine.activeScene().CreateRoot("SimpleLoading");
            race = &o2.AddComponent<RaceScreen>();
            race->SimpleLoading = loading;
        }
        if (withMenu) menu = &engine.activeScene().CreateRoot("Menu").AddComponent<MenuScreen>();
    }
    // Fetched on each call, since the live dispatcher changes when a scene is replaced.
    OnRewardedComplete& dispatcher() { return *engine.GetInstance<OnRewardedComplete>(); }
    // Writes all four keys, so that no case depends on a default or on what the scheduler stored
    // at start.
    void Keys(int freeCash, int adsid, int daily, int coins) {
        prefs->SetInt("FreeCash", freeCash);
        prefs->SetInt("Adsid", adsid);
        prefs->SetInt("DoubleDailyReward", daily);
        prefs->SetInt("coins", coins);
    }
};

// Stored values and the menu's amount before the call, then the stored values and race screen
// calls expected after it.
struct RewardCase {
    const char* name;
    int freeCash, adsid, daily, coins, rewardCoins;
    int coinsAfter, freeCashAfter, adsidAfter, dailyAfter, skips, doubles;
};

TEST(GiveReward, TheRewardTable) {
    // Free coins pay 100 and clear FreeCash. Adsid 1 and 2 call the race screen and go back to 0,
    // but leave FreeCash at 1. The daily flag pays the menu's amount on top, whatever FreeCash
    // says: 250 + 100 + 40 = 390 when both are pending. Near the top of the range the sum is
    // capped, as 2147483600 + 100 would not fit a 32-bit integer.
    const RewardCase cases[] = {
        {"free coins", 1, 0, 0, 250, 0, 350, 0, 0, 0, 0, 0},
        {"skip mission", 1, 1, 0, 250, 0, 250, 1, 0, 0, 1, 0},
        {"double level reward", 1, 2, 0, 250, 0, 250, 1, 0, 0, 0, 1},
        {"daily double after an unpaid free-coins request", 1, 0, 1, 250, 40, 390, 0, 0, 0, 0, 0},
        {"daily double alone", 0, 2, 1, 250, 40, 290, 0, 2, 0, 0, 0},
        {"daily double with a skip", 1, 1, 1, 10, 40, 50, 1, 0, 0, 1, 0},
        {"nothing pending", 0, 0, 0, 250, 40, 250, 0, 0, 0, 0, 0},
        {"Adsid ignored without FreeCash", 0, 1, 0, 250, 0, 250, 0, 1, 0, 0, 0},
        {"unknown Adsid left as it is", 1, 7, 0, 250, 0, 250, 1, 7, 0, 0, 0},
        {"negative Adsid left as it is", 1, -1, 0, 250, 0, 250, 1, -1, 0, 0, 0},
        {"coins never wrap round", 1, 0, 0, 2147483600, 0, 2147483647, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        RewardFixture f;
        f.menu->RewardCoins = c.rewardCoins;
        f.Keys(c.freeCash, c.adsid, c.daily, c.coins);
        f.dispatcher().GiveReward();
        EXPECT_EQ(f.prefs->GetInt("coins"), c.coinsAfter) << c.name;
        EXPECT_EQ(f.prefs->GetInt("FreeCash"), c.freeCashAfter) << c.name;
        EXPECT_EQ(f.prefs->GetInt("Adsid"), c.adsidAfter) << c.name;
        EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), c.dailyAfter) << c.name;
        EXPECT_EQ(f.race->skips, c.skips) << c.name;
        EXPECT_EQ(f.race->doubles, c.doubles) << c.name;
        // Twice the one-second revive delay, so a respawn started by mistake would show here.
        f.engine.Frames(120);
        EXPECT_EQ(f.race->spawns, 0) << c.name;
    }
}

TEST(GiveReward, ReviveStoresAdsidAtOnceAndRespawnsOneSecondLater) {
    RewardFixture f;
    f.Keys(1, 3, 0, 250);
    f.dispatcher().GiveReward();
    EXPECT_EQ(f.prefs->GetInt("Adsid"), 0);
    EXPECT_EQ(f.prefs->GetInt("FreeCash"), 1) << "only free coins clear it";
    // Checked on both sides of the one-second mark with a margin of a few frames, so rounding in
    // the frame times cannot decide the result. The indicator has to be visible for the whole
    // wait.
    f.engine.Frames(54);  // 0.9 s
    EXPECT_EQ(f.race->spawns, 0);
    EXPECT_TRUE(f.loading->activeSelf());
    f.engine.Frames(9);  // 1.05 s
    EXPECT_EQ(f.race->spawns, 1);
    EXPECT_TRUE(f.race->loadingShownAtSpawn) << "the indicator goes after the spawn";
    EXPECT_FALSE(f.loading->activeSelf());
    EXPECT_EQ(f.prefs->GetInt("coins"), 250);
}

TEST(GiveReward, ReviveWaitsForGameTime) {
    RewardFixture f;
    f.Keys(1, 3, 0, 0);
    f.dispatcher().GiveReward();
    f.engine.time.timeScale = 0;
    // Five seconds of frames without game time. The wait does not advance, so a full second is
    // still due once the scale is back at 1.
    f.engine.Frames(300);
    EXPECT_EQ(f.race->spawns, 0);
    f.engine.time.timeScale = 1;
    f.engine.Frames(63);
    EXPECT_EQ(f.race->spawns, 1);
}

// Adsid is cleared even though nobody received the skip, so it will not be delivered to a later
// race. The daily amount does not depend on the race: 100 + 30 = 130.
TEST(GiveReward, RaceRewardWithTheRaceGoneIsDroppedAndTheDailyDoubleStillPays) {
    RewardFixture f(Options{}, /*withRace=*/false);
    f.menu->RewardCoins = 30;
    f.Keys(1, 1, 1, 100);
    f.dispatcher().GiveReward();
    EXPECT_EQ(f.prefs->GetInt("Adsid"), 0);
    EXPECT_EQ(f.prefs->GetInt("coins"), 130);
    EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), 0);
    EXPECT_TRUE(f.log.Contains("race screen, which is not open"));
}

// The amount is held by the menu, so without one there is nothing to add. The flag stays at 1 and
// can pay later, while the free coins are paid at once: 100 + 100 = 200.
TEST(GiveReward, DailyDoubleWithTheMenuGoneWaitsForTheMenu) {
    RewardFixture f(Options{}, true, /*withMenu=*/false);
    f.Keys(1, 0, 1, 100);
    f.dispatcher().GiveReward();
    EXPECT_EQ(f.prefs->GetInt("coins"), 200);
    EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), 1);
}

TEST(GiveReward, ReviveWithTheRaceGoneBeforeTheSecondIsHarmless) {
    RewardFixture f;
    f.Keys(1, 3, 0, 0);
    f.dispatcher().GiveReward();
    // Destroyed while the delayed respawn is still waiting. When the second has passed, the
    // dispatcher has to notice that the race is gone and log it instead of calling it.
    f.engine.Destroy(&f.race->gameObject());
    f.engine.Frames(70);
    EXPECT_TRUE(f.log.Contains("nothing to revive"));
}

TEST(OnRewardedCompleteLifecycle, DuplicateRemovesItselfAndANewSceneTakesOver) {
    RewardFixture f;
    auto* first = &f.dispatcher();
    auto& extra = f.engine.activeScene().CreateRoot("Rewards2");
    extra.AddComponent<OnRewardedComplete>();
    // The extra object is looked for after a frame has passed, which gives its removal time to
    // take effect.
    f.engine.Frame();
    EXPECT_EQ(&f.dispatcher(), first);
    EXPECT_EQ(f.engine.FindByPath("Rewards2"), nullptr);
    f.engine.RegisterScene(
        "Menu", [](hw::Scene& s) { s.CreateRoot("MenuRewards").AddComponent<OnRewardedComplete>(); });
    // The first dispatcher goes with its scene, so the one in the new scene must be accepted and
    // not be taken for a duplicate.
    f.engine.LoadScene("Menu");
    f.engine.Frame();
    ASSERT_NE(OnRewardedComplete::instance(), nullptr);
    EXPECT_EQ(&OnRewardedComplete::instance()->gameObject(), f.engine.FindByPath("MenuRewards"));
}

// Rewards through the real test networks: requested with FreeCash, earned on screen.
struct EarnCase {
    const char* name;
    int network;
    TestAdEnd end;
    bool reachable;
    int coinsAfter;
};

TEST(RewardedAds, EachNetworkPaysOnlyOnItsRewardEvent) {
    // Watching to the end pays 250 + 100 = 350, while skipping or closing pays nothing. Network 1
    // also needs a connection: offline, its ad is shown and finished but leaves the coins at 250.
    const EarnCase cases[] = {
        {"network 0 watched", 0, TestAdEnd::Finished, true, 350},
        {"network 0 skipped", 0, TestAdEnd::Skipped, true, 250},
        {"network 0 closed", 0, TestAdEnd::Closed, true, 250},
        {"network 1 approved online", 1, TestAdEnd::Finished, true, 350},
        {"network 1 offline", 1, TestAdEnd::Finished, false, 250},
        {"network 1 closed", 1, TestAdEnd::Closed, true, 250},
        {"network 2 finished", 2, TestAdEnd::Finished, true, 350},
        {"network 2 skipped", 2, TestAdEnd::Skipped, true, 250},
        {"network 2 closed", 2, TestAdEnd::Closed, true, 250},
        {"network 3 watched", 3, TestAdEnd::Finished, true, 350},
        {"network 3 skipped", 3, TestAdEnd::Skipped, true, 250},
    };
    for (const auto& c : cases) {
        RewardFixture f;
        // The other networks have no fill, so the request must end up at this one.
        f.networks->network(c.network)->SetReadiness(highwire::AdReadiness::Ready);
        f.device->SetReachableOverride(c.reachable);
        f.prefs->SetInt("coins", 250);
        f.prefs->SetInt("Adsid", 0);
        f.ads().FreeCash();
        auto& screen = f.networks->screen();
        ASSERT_TRUE(screen.showing) << c.name;
        EXPECT_EQ(screen.network, c.network) << c.name;
        EXPECT_EQ(f.prefs->GetInt("coins"), 250) << c.name << ": nothing paid while it shows";
        screen.End(c.end);
        EXPECT_FALSE(screen.showing);
        EXPECT_EQ(f.prefs->GetInt("coins"), c.coinsAfter) << c.name;
        // An unpaid request leaves FreeCash at 1, which is how a later reward can still pay it.
        EXPECT_EQ(f.prefs->GetInt("FreeCash"), c.coinsAfter == 350 ? 0 : 1) << c.name;
    }
}

TEST(RewardedAds, AWatchedInterstitialPaysNothingEvenWhileFreeCashIsPending) {
    for (int network = 0; network < 4; ++network) {
        RewardFixture f;
        f.networks->network(network)->SetReadiness(highwire::AdReadiness::Ready);
        // Free coins are made pending on purpose: if an interstitial raised a reward event, the
        // 100 coins would be paid and the test would fail.
        f.Keys(1, 0, 0, 250);
        ASSERT_TRUE(f.ads().RequestInterstitialAd(network));
        f.networks->screen().End(TestAdEnd::Finished);
        EXPECT_EQ(f.prefs->GetInt("coins"), 250) << "network " << network;
        EXPECT_EQ(f.prefs->GetInt("FreeCash"), 1);
    }
}

TEST(RewardedAds, CountdownRunningOutEarnsTheRewardBeforeTheAdIsClosed) {
    RewardFixture f;
    f.networks->network(0)->SetReadiness(highwire::AdReadiness::Ready);
    f.networks->network(0)->adSeconds = 2.0f;
    f.prefs->SetInt("coins", 0);
    f.ads().FreeCash();
    f.engine.time.timeScale = 0;  // a paused race: the ad counts real time
    // The ad lasts 2 s, or 120 frames. After 110 it is still running; after 125 it has ended.
    f.engine.Frames(110);
    EXPECT_EQ(f.prefs->GetInt("coins"), 0);
    f.engine.Frames(15);
    EXPECT_TRUE(f.networks->screen().completed);
    EXPECT_EQ(f.prefs->GetInt("coins"), 100) << "the reward-earned event comes at the end of the video";
    // Closing the finished ad must not pay a second time.
    f.networks->screen().End(TestAdEnd::Closed);
    EXPECT_EQ(f.prefs->GetInt("coins"), 100);
}

TEST(RewardedAds, DoubleDailyThroughANetworkPaysTheDailyAmount) {
    RewardFixture f;
    f.networks->network(3)->SetReadiness(highwire::AdReadiness::Ready);
    f.menu->RewardCoins = 75;
    // With FreeCash at 0 no free coins can mix in, so the result is 20 + 75 = 95.
    f.Keys(0, 0, 0, 20);
    f.ads().DoubleDailyReward();
    EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), 1);
    f.networks->screen().End(TestAdEnd::Finished);
    EXPECT_EQ(f.prefs->GetInt("coins"), 95);
    EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), 0);
}

TEST(RewardedAds, UnpaidDoubleDailyIsPaidWithTheNextRewardOfAnyKind) {
    RewardFixture f;
    f.menu->RewardCoins = 60;
    f.Keys(0, 0, 0, 0);
    f.ads().DoubleDailyReward();  // every network has no fill: "No Ad"
    EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), 1);
    f.networks->network(1)->SetReadiness(highwire::AdReadiness::Ready);
    f.ads().FreeCash();
    f.networks->screen().End(TestAdEnd::Finished);
    // One reward event settles both: 100 free coins plus the 60 left over from the request that
    // found no ad.
    EXPECT_EQ(f.prefs->GetInt("coins"), 160);
}

}  // namespace
