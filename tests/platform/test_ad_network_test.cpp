/*
 * Drives four test ad networks, the one ad screen they share and their banners through a running
 * Engine. A show request succeeds when its ad is loaded and the screen is free; the ad then runs a
 * countdown and ends through End or a button on the screen. Frames advance both the loading and
 * the countdown. Outcomes come back through two callbacks, a log line and a reward, which the
 * fixture collects for the tests to check. Loads take no time here except where a test sets a
 * loading time of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/network0_ads.h"
#include "platform/ads/network1_ads.h"
#include "platform/ads/network2_ads.h"
#include "platform/ads/network3_ads.h"
#include "platform/ads/test_ad_screen.h"
#include "platform/overlay_canvas.h"

namespace {

using highwire::AdNetworks;
using highwire::AdReadiness;
using highwire::TestAdEnd;

// Sets up the services first and then the networks on top of them. The callbacks capture this, so
// a fixture must stay where it was built and not be copied or moved.
struct NetworksFixture {
    hw::Engine engine;
    std::shared_ptr<hw::Device> device = std::make_shared<hw::Device>(hw::DevicePlatform::Android, true);
    // A plain pointer, set once in the constructor. It does not follow if AdNetworks is installed
    // again on the same engine.
    AdNetworks* networks;
    std::vector<std::string> lines;
    int rewards = 0;
    explicit NetworksFixture(highwire::AdNetworkIds ids = {"app-0", "banner-0", "inter-0", "rew-0", "game-2",
                                                           "key-3"}) {
        // Forces the device to count as online, so results do not depend on the machine's own
        // connection.
        device->SetReachableOverride(true);
        engine.SetService(device);
        engine.SetService(std::make_shared<hw::UiScreen>());
        engine.SetService(std::make_shared<hw::EventSystem>(engine));
        networks = &AdNetworks::Install(engine, ids);
        networks->log = [this](const std::string& l) { lines.push_back(l); };
        networks->reward = [this] { ++rewards; };
        // With no loading time a show can succeed straight after setup, without a frame in
        // between.
        networks->SetLoadingTime(0);
    }
    highwire::TestAdScreen& screen() { return networks->screen(); }
    // Counts 60 frames as one second. Adding a half before the cast rounds to the nearest frame,
    // since a float product can land just under a whole number and lose one; 0.9 gives 54 frames.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.Frame();
    }
    // Compares whole lines, so a line that merely contains the text does not count.
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

struct ReadinessCase {
    const char* name;
    AdReadiness readiness;
    // Matters for AdReadiness::After: how many requests come up empty before the first ad. A value
    // of 2 gives false, false, true, true.
    int after;
    std::vector<bool> shows;  // answers to consecutive requests, each ad closed at once
};

TEST(TestAdNetwork, ReadinessDecidesWhichRequestsFindAnAd) {
    const ReadinessCase cases[] = {
        {"ready", AdReadiness::Ready, 0, {true, true, true}},
        {"no fill", AdReadiness::NoFill, 0, {false, false, false, false}},
        {"after 0", AdReadiness::After, 0, {true, true}},
        {"after 2", AdReadiness::After, 2, {false, false, true, true}},
        {"after 3", AdReadiness::After, 3, {false, false, false, true}},
    };
    for (const auto& c : cases) {
        for (int network = 0; network < 4; ++network) {
            // A new fixture for each pair of case and network, because the request count and the
            // readiness would carry over.
            NetworksFixture f;
            f.networks->network(network)->SetReadiness(c.readiness, c.after);
            std::vector<bool> shows;
            for (size_t i = 0; i < c.shows.size(); ++i) {
                bool shown = false;
                switch (network) {
                    case 0:
                        shown = f.networks->network0().ShowInterstitial();
                        break;
                    case 1:
                        shown = f.networks->network1().ShowInterstitial();
                        break;
                    case 2:
                        // This network is asked by zone name instead of having a method for each
                        // format.
                        shown = f.networks->network2().Show("video");
                        break;
                    case 3:
                        shown = f.networks->network3().ShowInterstitial();
                        break;
                }
                shows.push_back(shown);
                // The screen holds one ad at a time, so a shown ad must end before the next
                // request can succeed.
                if (shown) f.screen().End(TestAdEnd::Closed);
            }
            EXPECT_EQ(shows, c.shows) << c.name << ", network " << network;
            // Refused requests are counted as well as those that found an ad.
            EXPECT_EQ(f.networks->network(network)->requests(), static_cast<int>(c.shows.size()));
        }
    }
}

TEST(TestAdNetwork, LoadsTakeTheirLoadingTimeInRealTime) {
    NetworksFixture f;
    auto& n3 = f.networks->network3();
    // The loading time has to be set before the readiness: the reload that SetReadiness starts
    // would otherwise finish at once.
    n3.SetLoadingTime(1.0f);
    n3.SetReadiness(AdReadiness::Ready);  // reloads everything
    EXPECT_FALSE(n3.IsLoaded("interstitial"));
    EXPECT_FALSE(n3.ShowInterstitial()) << "still loading";
    f.engine.time.timeScale = 0;  // loading goes on in a pause
    f.Seconds(0.9f);
    EXPECT_FALSE(n3.IsLoaded("interstitial"));
    // Together with the 0.9 seconds before, this makes 1.1 and passes the 1 second load.
    f.Seconds(0.2f);
    EXPECT_TRUE(n3.IsLoaded("interstitial"));
    EXPECT_TRUE(n3.ShowInterstitial());
    EXPECT_FALSE(n3.IsLoaded("interstitial")) << "the shown ad is used up";
    f.screen().End(TestAdEnd::Skipped);
    EXPECT_FALSE(n3.IsLoaded("interstitial")) << "the next one is loading";
    // A full loading time again, since the replacement ad starts from nothing.
    f.Seconds(1.1f);
    EXPECT_TRUE(n3.IsLoaded("interstitial"));
    EXPECT_TRUE(n3.IsLoaded("rewarded video")) << "the other format was never used";
}

TEST(TestAdNetwork, NoFillRetriesOnlyWhenAskedAgain) {
    NetworksFixture f;
    auto& n0 = f.networks->network0();
    n0.SetReadiness(AdReadiness::NoFill);
    // Drops the lines of the failed reload, so a line that turns up in the next five seconds could
    // only come from an unasked retry.
    f.lines.clear();
    f.Seconds(5);
    EXPECT_TRUE(f.lines.empty()) << "a failed load waits for the next request";
    // This request finds nothing and also starts a new load, which fails in turn; that is why both
    // lines are expected.
    EXPECT_FALSE(n0.ShowRewardedVideo());
    EXPECT_TRUE(f.Logged("Ad network 0 rewarded video: no ad ready"));
    EXPECT_TRUE(f.Logged("Ad network 0 rewarded video: failed to load: no fill"));
}

TEST(TestAdNetwork, MissingIdsStopTheLoadsWithAClearLine) {
    // The ids go by position. The second, third and fifth are empty, which leaves network 0
    // without a banner and an interstitial and network 2 without its game id, while the rewarded
    // video of network 0 keeps the ids it needs.
    NetworksFixture f({"app-0", "", "", "rew-0", "", "key-3"});
    EXPECT_EQ(f.networks->network0().banner(), nullptr);
    EXPECT_FALSE(f.networks->network0().ShowInterstitial());
    EXPECT_TRUE(f.Logged("Ad network 0 interstitial: cannot load, Network0InterstitialId is not set"));
    EXPECT_FALSE(f.networks->network2().Show("rewardedVideo"));
    EXPECT_TRUE(f.Logged("Ad network 2 rewardedVideo: cannot load, Network2GameId is not set"));
    EXPECT_TRUE(f.networks->network0().ShowRewardedVideo()) << "its own ids are set";
}

TEST(TestAdScreen, CoversTheScreenAndTakesEveryPointer) {
    NetworksFixture f;
    auto* events = f.engine.GetService<hw::EventSystem>();
    // A game button behind the ad.
    auto& canvas = highwire::overlay::MakeCanvas(f.engine, "GameCanvas", 0);
    int gameClicks = 0;
    auto& button = highwire::overlay::AddButton(canvas, "Pause",
                                                highwire::overlay::Place::At({0.5f, 0.5f}, {0, 0}, {200, 80}),
                                                "Pause", {1, 1, 1, 1}, [&] { ++gameClicks; });
    // Taken from the button itself, so a click here would reach the game if the ad let it through.
    const glm::vec2 at = hw::EventSystem::ScreenCenterOf(button.gameObject());
    ASSERT_TRUE(f.networks->network1().ShowInterstitial());
    // The ad screen claims the pointer input for its own object tree. The claim has to be dropped
    // when the ad ends, or the game would stay without input.
    EXPECT_EQ(events->exclusiveRoot.get(), &f.screen().gameObject());
    events->PointerDown(0, at);
    events->PointerUp(0, at);
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(f.screen().showing);
    // Its own skip button works through the same events.
    auto* skip = f.engine.FindByPath("TestAdScreen/Panel/SkipButton");
    ASSERT_NE(skip, nullptr);
    const glm::vec2 skipAt = hw::EventSystem::ScreenCenterOf(*skip);
    events->PointerDown(0, skipAt);
    events->PointerUp(0, skipAt);
    EXPECT_FALSE(f.screen().showing);
    EXPECT_TRUE(f.Logged("Ad network 1 interstitial: closed, skipped"));
    EXPECT_EQ(events->exclusiveRoot.get(), nullptr);
    // The same click as the one the ad swallowed, now that the claim is gone.
    events->PointerDown(0, at);
    events->PointerUp(0, at);
    EXPECT_EQ(gameClicks, 1) << "input is the game's again";
}

TEST(TestAdScreen, CountdownThenCloseFinishes) {
    NetworksFixture f;
    auto& n3 = f.networks->network3();
    // Set before the show, so that this ad starts with a countdown of 3 seconds.
    n3.adSeconds = 3.0f;
    ASSERT_TRUE(n3.ShowRewardedVideo());
    auto* countdown = f.engine.FindByPath("TestAdScreen/Panel/Countdown")->GetComponent<hw::Text>();
    // One frame lets the countdown write its text.
    f.engine.Frame();
    EXPECT_EQ(countdown->text, "Reward in 3");
    f.Seconds(1.5f);
    // The remaining time is rounded up: about 1.48 seconds are left after 1 + 90 frames, which
    // reads as 2.
    EXPECT_EQ(countdown->text, "Reward in 2");
    EXPECT_EQ(f.rewards, 0);
    f.Seconds(1.6f);
    EXPECT_TRUE(f.screen().completed);
    EXPECT_EQ(countdown->text, "Reward earned");
    // The reward comes when the countdown runs out, with the ad still up. Closing it afterwards
    // must not pay again, which the last check confirms.
    EXPECT_EQ(f.rewards, 1);
    EXPECT_FALSE(f.engine.FindByPath("TestAdScreen/Panel/SkipButton")->activeSelf());
    EXPECT_TRUE(f.screen().showing) << "the player closes it";
    // Presses the button directly, without going through pointer events as the skip test does.
    f.engine.FindByPath("TestAdScreen/Panel/CloseButton")->GetComponent<hw::Button>()->Press();
    EXPECT_FALSE(f.screen().showing);
    EXPECT_TRUE(f.Logged("Ad network 3 rewarded video: closed, finished"));
    EXPECT_EQ(f.rewards, 1);
}

TEST(TestAdScreen, EndingWaysAndTheirResults) {
    struct Case {
        TestAdEnd how;
        bool afterCountdown;
        const char* logged;
        int rewards;
    };
    // Before the countdown ends, the way of ending decides: Finished pays, Skipped and Closed do
    // not. Once it has run out the ad counts as finished however it is closed, so the last two
    // rows log finished and pay 1.
    const Case cases[] = {
        {TestAdEnd::Finished, false, "Ad network 0 rewarded video: closed, finished", 1},
        {TestAdEnd::Skipped, false, "Ad network 0 rewarded video: closed, skipped", 0},
        {TestAdEnd::Closed, false, "Ad network 0 rewarded video: closed, closed", 0},
        {TestAdEnd::Skipped, true, "Ad network 0 rewarded video: closed, finished", 1},
        {TestAdEnd::Closed, true, "Ad network 0 rewarded video: closed, finished", 1},
    };
    for (const auto& c : cases) {
        NetworksFixture f;
        f.networks->network0().adSeconds = 1.0f;
        ASSERT_TRUE(f.networks->network0().ShowRewardedVideo());
        // 1.2 seconds is safely past the 1 second countdown.
        if (c.afterCountdown) f.Seconds(1.2f);
        EXPECT_TRUE(f.screen().End(c.how));
        EXPECT_TRUE(f.Logged(c.logged)) << c.logged;
        EXPECT_EQ(f.rewards, c.rewards) << c.logged;
        // End answers false when no ad is up, so a second call cannot log or pay again.
        EXPECT_FALSE(f.screen().End(c.how)) << "nothing shows any more";
    }
}

TEST(TestAdScreen, OneAdAtATime) {
    NetworksFixture f;
    ASSERT_TRUE(f.networks->network0().ShowInterstitial());
    EXPECT_FALSE(f.networks->network3().ShowInterstitial());
    // A request refused because the screen is busy does not use up the loaded ad.
    EXPECT_TRUE(f.networks->network3().IsLoaded("interstitial")) << "its ad waits for the next request";
    EXPECT_EQ(f.screen().network, 0);
}

TEST(Network1Ads, RewardApprovedOnlyOnlineAndTheNextRewardedAdLoadsThen) {
    for (bool online : {true, false}) {
        NetworksFixture f;
        auto& n1 = f.networks->network1();
        n1.adSeconds = 1.0f;
        ASSERT_TRUE(n1.ShowRewardedInterstitial());
        // Switched after the ad is up, so what is tested is the approval at the end of the
        // countdown and not the loading or the show.
        f.device->SetReachableOverride(online);
        f.Seconds(1.2f);
        EXPECT_EQ(f.rewards, online ? 1 : 0);
        EXPECT_EQ(n1.IsLoaded("rewarded interstitial"), online) << "loaded while the ad is still up";
        f.screen().End(TestAdEnd::Closed);
        // Being offline holds back only the early load. The one that follows the end of the show
        // succeeds in both passes.
        EXPECT_TRUE(n1.IsLoaded("rewarded interstitial")) << "and in any case after the show";
    }
}

TEST(Network1Ads, OwnBottomCentredBanner) {
    NetworksFixture f;
    auto& n1 = f.networks->network1();
    // Unlike network 0, this one has no banner until ShowBanner is called.
    EXPECT_EQ(n1.banner(), nullptr);
    n1.ShowBanner();
    ASSERT_NE(n1.banner(), nullptr);
    EXPECT_TRUE(n1.banner()->visible);
    auto* strip = f.engine.FindByPath("TestBanner1/Banner")->GetComponent<hw::RectTransform>();
    EXPECT_EQ(strip->anchorMin, glm::vec2(0.5f, 0.0f));
    auto r = strip->WorldRect();
    EXPECT_FLOAT_EQ(r.min.y, 0.0f);
    // Half of a screen 1280 wide.
    EXPECT_FLOAT_EQ(r.center().x, 640.0f);
    EXPECT_NE(f.networks->network0().banner(), n1.banner());
}

TEST(Network2Ads, OnlyAFinishedRewardedVideoZonePays) {
    struct Case {
        const char* zone;
        TestAdEnd end;
        int rewards;
    };
    // The last row shows that finishing is not enough: the video zone pays nothing even when
    // watched to the end.
    const Case cases[] = {
        {"rewardedVideo", TestAdEnd::Finished, 1},
        {"rewardedVideo", TestAdEnd::Skipped, 0},
        {"rewardedVideo", TestAdEnd::Closed, 0},
        {"video", TestAdEnd::Finished, 0},
    };
    for (const auto& c : cases) {
        NetworksFixture f;
        f.networks->network2().adSeconds = 1.0f;
        ASSERT_TRUE(f.networks->network2().Show(c.zone));
        // The countdown runs out first, to show that this network holds its reward back until End,
        // where network 3 pays at once.
        if (c.end == TestAdEnd::Finished) {
            f.Seconds(1.2f);
            EXPECT_EQ(f.rewards, 0) << "the result comes when the show ends";
        }
        f.screen().End(c.end);
        EXPECT_EQ(f.rewards, c.rewards) << c.zone << " " << highwire::TestAdEndName(c.end);
    }
    NetworksFixture f;
    // A zone the network does not know gets a line of its own, different from the one for an ad
    // that is not ready.
    EXPECT_FALSE(f.networks->network2().Show("banner"));
    EXPECT_TRUE(f.Logged("Ad network 2 banner: not served by this network"));
}

TEST(Network0Ads, BannerMovesShowsHidesAndIsDestroyed) {
    using highwire::BannerPosition;
    NetworksFixture f;
    auto& n0 = f.networks->network0();
    ASSERT_NE(n0.banner(), nullptr);
    EXPECT_FALSE(f.engine.FindByPath("TestBanner0")->activeSelf()) << "made hidden";
    // Looked up once for all the moves, so MoveBanner has to change this same strip and not build
    // another.
    auto* strip = f.engine.FindByPath("TestBanner0/Banner")->GetComponent<hw::RectTransform>();
    struct Case {
        BannerPosition where;
        glm::vec2 anchor;
    };
    const Case cases[] = {
        {BannerPosition::Top, {0.5f, 1}},       {BannerPosition::Bottom, {0.5f, 0}},
        {BannerPosition::TopLeft, {0, 1}},      {BannerPosition::TopRight, {1, 1}},
        {BannerPosition::BottomLeft, {0, 0}},   {BannerPosition::BottomRight, {1, 0}},
        {BannerPosition::Center, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        n0.MoveBanner(c.where);
        n0.ShowBanner();
        EXPECT_EQ(strip->anchorMin, c.anchor);
        // The pivot follows the anchor, so the strip lines up by its matching point: at {1, 1} its
        // top right corner goes to that of the screen.
        EXPECT_EQ(strip->pivot, c.anchor);
        EXPECT_TRUE(f.engine.FindByPath("TestBanner0")->activeSelf());
    }
    n0.HideBanner();
    EXPECT_FALSE(n0.banner()->visible);
    n0.DestroyBanner();
    // Gives a removal that waits for the end of a frame the chance to happen before the lookup.
    f.engine.Frame();
    EXPECT_EQ(f.engine.FindByPath("TestBanner0"), nullptr);
    n0.ShowBanner();  // a destroyed banner stays gone
    EXPECT_EQ(n0.banner(), nullptr);
}

TEST(AdNetworksService, ReplacingTheServiceTakesItsScreenAndBannersAway) {
    NetworksFixture f;
    ASSERT_TRUE(f.networks->network0().ShowRewardedVideo());
    // From here on f.networks refers to the replaced service, so the checks go through the engine
    // and the fixture's own counters.
    AdNetworks::Install(f.engine, {"a", "b", "c", "d", "e", "f"});
    f.engine.Frame();
    EXPECT_EQ(f.engine.FindByPath("TestAdScreen"), nullptr);
    auto* events = f.engine.GetService<hw::EventSystem>();
    // The ad was still up when its service went, so nobody called End; the claim on the input must
    // be gone all the same.
    EXPECT_EQ(events->exclusiveRoot.get(), nullptr);
    EXPECT_EQ(f.rewards, 0) << "an abandoned ad reports nothing";
    EXPECT_NE(f.engine.FindByPath("TestBanner0"), nullptr) << "the new adapter's banner";
}

}  // namespace
