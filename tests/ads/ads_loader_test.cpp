/*
 * Checks the ad scheduler: which networks a placement asks and in what order, how its counter
 * shifts that order, how the remote sequence string is parsed, and what happens on the desktop,
 * with a throwing adapter or after a scene change. A placement call hands its four digits and its
 * counter to a pass, which asks networks until one shows an ad and then moves the counter on. The
 * tests read that path back from log lines, through Lines and Asked, and from the screen, toasts,
 * preferences and counters. Reading the lines empties them, so many tests call Lines first to drop
 * what start-up wrote.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ads_debug_pane.h"
#include "ads_fixture.h"
#include "platform/ads/network0_ads.h"
#include "platform/ads/network1_ads.h"
#include "platform/ads/test_ad_screen.h"
#include "platform/analytics/analytics_journal.h"
#include "platform/analytics/app_events.h"
#include "platform/toast/toast.h"

namespace {

using ads_test::AdsFixture;
using ads_test::Options;
using highwire::AdsLoader;
using Seq = AdsLoader::AdSequence;

// The counter picks the starting position in the pause digits 0,2,1,3, so pause 2 starts at the
// second digit and asks 2,1,3,0. After the fourth pass the counter is back at 0, which is why the
// fifth row repeats the first. With no network ready a pass asks all four and ends in one "No Ad"
// line, hence five.
TEST(AdsLoaderPlacements, DefaultStringRotatesThePauseOverFivePauses) {
    AdsFixture f;
    f.Lines();
    const std::vector<std::vector<int>> expected = {
        {0, 2, 1, 3}, {2, 1, 3, 0}, {1, 3, 0, 2}, {3, 0, 2, 1}, {0, 2, 1, 3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        f.ads().PauseMenuAds();
        EXPECT_EQ(f.Asked(), expected[i]) << "pause " << i + 1;
    }
    EXPECT_EQ(f.log.Count("No Ad"), 5);
}

TEST(AdsLoaderPlacements, EveryPlacementStartsFromItsOwnDefaultDigits) {
    struct Case {
        void (AdsLoader::*entry)();
        // The text the scheduler prints in its counter line. For FreeCash it is "Free Cash", with
        // a space, unlike the method name.
        const char* type;
        std::vector<int> firstPass;
    };
    const Case cases[] = {
        {&AdsLoader::MainMenu_Ads, "MainMenu_Ads", {0, 1, 2, 3}},
        {&AdsLoader::PauseMenuAds, "PauseMenuAds", {0, 2, 1, 3}},
        {&AdsLoader::Pause_RestartAds, "Pause_RestartAds", {1, 2, 0, 3}},
        {&AdsLoader::Pause_HomeAds, "Pause_HomeAds", {0, 1, 2, 3}},
        {&AdsLoader::GameOver_HomeAds, "GameOver_HomeAds", {1, 2, 0, 3}},
        {&AdsLoader::GameOver_NextAds, "GameOver_NextAds", {2, 0, 1, 3}},
        {&AdsLoader::GameOver_RestartAds, "GameOver_RestartAds", {0, 2, 1, 3}},
        {&AdsLoader::FreeCash, "Free Cash", {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        // A new fixture per case keeps the counter at 0, so the order asked equals the placement's
        // stored digits.
        AdsFixture f;
        f.Lines();
        (f.ads().*c.entry)();
        const auto lines = f.ads().TakeLogLines();
        ASSERT_FALSE(lines.empty()) << c.type;
        EXPECT_EQ(lines.front(), std::string(c.type) + " counter: 0");
        std::vector<int> asked;
        // In "Ad network 2 video: no ad ready" the prefix "Ad network " is eleven characters long,
        // so the digit sits at index 11. One character is enough for networks 0 to 3.
        for (auto& l : lines)
            if (l.ends_with(": no ad ready")) asked.push_back(l[11] - '0');
        EXPECT_EQ(asked, c.firstPass) << c.type;
    }
}

// Three pauses leave the pause counter at 3 while the game-over counter is still 0, so a shared
// counter would show up in the first line printed.
TEST(AdsLoaderPlacements, PlacementsKeepSeparateCounters) {
    AdsFixture f;
    for (int i = 0; i < 3; ++i) f.ads().PauseMenuAds();
    f.Lines();
    f.ads().GameOver_HomeAds();
    const auto lines = f.Lines();
    EXPECT_EQ(lines.front(), "GameOver_HomeAds counter: 0");
    EXPECT_EQ(f.ads().PauseMenuAds_Counter, 3);
    EXPECT_EQ(f.ads().GameOver_HomeAds_Counter, 1);
    f.ads().GameOver_HomeAds();
    EXPECT_EQ(f.Asked(), (std::vector<int>{2, 0, 3, 1})) << "one position on in 1,2,0,3";
}

// The pass over 0,2,1,3 stops at network 2, so 1 and 3 are not asked and no "No Ad" line appears.
// The counter still moves to 1, because it counts finished passes whether or not an ad was shown.
TEST(AdsLoaderPlacements, FirstShownAdStopsThePassAndTheCounterStillMoves) {
    AdsFixture f;
    f.networks->network(2)->SetReadiness(highwire::AdReadiness::Ready);
    f.Lines();
    f.ads().PauseMenuAds();  // 0, then 2 shows
    EXPECT_EQ(f.Asked(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(f.networks->screen().showing);
    EXPECT_EQ(f.log.Count("No Ad"), 0);
    EXPECT_EQ(f.ads().PauseMenuAds_Counter, 1);
}

// Counters 0 to 2 rotate the rewarded digits as they do for interstitials, but at 3 the digits are
// read backwards: 0,1,2,3 is asked as 3,2,1,0, where an interstitial pass asks 3,0,1,2. Merging
// the two runners would have to keep this difference.
TEST(AdsLoaderPlacements, RewardedPassAtCounterThreeRunsBackwards) {
    AdsFixture f;
    f.Lines();
    const std::vector<std::vector<int>> expected = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 2, 1, 0}};
    for (size_t counter = 0; counter < expected.size(); ++counter) {
        EXPECT_EQ(f.ads().FreeCash_Counter, static_cast<int>(counter));
        f.ads().FreeCash();
        EXPECT_EQ(f.Asked(), expected[counter]) << "counter " << counter;
    }
    EXPECT_EQ(f.ads().FreeCash_Counter, 0);
}

TEST(AdsLoaderPlacements, InterstitialPassAtCounterThreeWrapsRound) {
    AdsFixture f;
    f.Lines();
    f.ads().RunIntertitialSequence(Seq{0, 1, 2, 3}, 3);
    EXPECT_EQ(f.Asked(), (std::vector<int>{3, 0, 1, 2}));
    // 4 and -1 lie just outside the valid range on either side. The check above emptied the lines,
    // so anything Asked finds now would come from these two calls. The single "No Ad" belongs to
    // the pass at 3: a refused counter does not log one.
    f.ads().RunVideoAdSequence(Seq{0, 1, 2, 3}, 4);
    f.ads().RunIntertitialSequence(Seq{0, 1, 2, 3}, -1);
    EXPECT_TRUE(f.Asked().empty()) << "a counter outside 0..3 tries nothing";
    EXPECT_EQ(f.log.Count("No Ad"), 1);
}

// The parser accepts any int, so the range check falls to the request. In 7,-1,3,12 the first two
// leave no asked line, 3 shows and ends the pass, and 12 is not reached.
TEST(AdsLoaderPlacements, DigitsOutsideTheFourNetworksNeverShow) {
    AdsFixture f(ads_test::WithSequence("7,-1,3,12"));
    f.networks->network(3)->SetReadiness(highwire::AdReadiness::Ready);
    EXPECT_FALSE(f.ads().RequestInterstitialAd(7));
    EXPECT_FALSE(f.ads().RequestVideoAd(-1));
    f.Lines();
    f.ads().MainMenu_Ads();
    EXPECT_EQ(f.Asked(), (std::vector<int>{3})) << "7 and -1 are passed over, 3 shows";
}

// The type is matched exactly, case included, so "pausemenuads" is not PauseMenuAds. An unmatched
// string prints no counter line, asks no network and moves no counter.
TEST(AdsLoaderPlacements, UnknownTypeStringDoesNothing) {
    AdsFixture f;
    f.Lines();
    f.ads().RequestAdSequence(Seq{0, 1, 2, 3}, "pausemenuads");
    f.ads().RequestAdSequence(Seq{0, 1, 2, 3}, "");
    EXPECT_TRUE(f.Lines().empty());
    EXPECT_EQ(f.log.Count("No Ad"), 0);
    EXPECT_EQ(f.ads().PauseMenuAds_Counter, 0);
}

// On the desktop the entry points run no pass, so neither a line nor a counter change appears. The
// reward keys are written all the same; leaving FreeCash or DoubleDailyReward early on this
// platform would lose them.
TEST(AdsLoaderPlatform, DesktopIdentityAsksNoNetworkButStoresTheRewardKeys) {
    AdsFixture f(ads_test::OnPlatform(hw::DevicePlatform::Desktop));
    f.Lines();
    f.ads().PauseMenuAds();
    f.ads().GameOver_HomeAds();
    f.ads().FreeCash();
    f.ads().DoubleDailyReward();
    f.ads().ShowNetwork0Interstitial();
    EXPECT_TRUE(f.Lines().empty());
    EXPECT_EQ(f.log.Count("No Ad"), 0);
    EXPECT_EQ(f.log.Count("Ad not available"), 0);
    EXPECT_EQ(f.ads().PauseMenuAds_Counter, 0);
    EXPECT_EQ(f.ads().GameOver_HomeAds_Counter, 0);
    EXPECT_EQ(f.ads().FreeCash_Counter, 0);
    EXPECT_EQ(f.prefs->GetInt("FreeCash"), 1);
    EXPECT_EQ(f.prefs->GetString("IsFreeCash"), "Yes");
    EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), 1);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(f.networks->network(n)->requests(), 0);
}

// A button that promises a video says why none comes on the desktop; interstitials stay silent.
TEST(AdsLoaderPlatform, DesktopIdentityToastsThatNoVideoIsAvailable) {
    AdsFixture f(ads_test::OnPlatform(hw::DevicePlatform::Desktop));
    auto& toast = highwire::Toast::Of(f.engine);
    // The interstitial placements go first, while the count must still be 0, so the later 1 can
    // come from FreeCash alone.
    f.ads().PauseMenuAds();
    f.ads().GameOver_HomeAds();
    EXPECT_EQ(toast.shownCount(), 0);
    f.ads().FreeCash();
    EXPECT_EQ(toast.shownCount(), 1);
    EXPECT_EQ(toast.lastMessage(), AdsLoader::NoVideoMessage);
    f.ads().DoubleDailyReward();
    EXPECT_EQ(toast.current(), AdsLoader::NoVideoMessage);
}

// Makes the FreeCash call that toasts on the desktop, now under Android, and expects no toast.
TEST(AdsLoaderPlatform, APhoneWithAReadyNetworkShowsTheVideoWithoutAToast) {
    AdsFixture f(ads_test::OnPlatform(hw::DevicePlatform::Android));
    f.ads().FreeCash();
    EXPECT_EQ(highwire::Toast::Of(f.engine).shownCount(), 0);
}

// The counter is the evidence: on the desktop it stays at 0, so a 1 here means a pass ran.
TEST(AdsLoaderPlatform, IosIsAPhoneToo) {
    AdsFixture f(ads_test::OnPlatform(hw::DevicePlatform::Ios));
    f.ads().PauseMenuAds();
    EXPECT_EQ(f.ads().PauseMenuAds_Counter, 1);
}

// AdsAmount works as a gate for hiding as well as showing. With 0 set, a banner already up stays
// up where it was, and a request for another position is ignored; with 2 set, hiding works again.
TEST(AdsLoaderBanner, AdsAmountGatesShowAndHideAndABannerCanBeLeftUp) {
    AdsFixture f;
    auto& n0 = f.networks->network0();
    ASSERT_NE(n0.banner(), nullptr);
    EXPECT_FALSE(n0.banner()->visible) << "made hidden";
    EXPECT_EQ(n0.banner()->position, highwire::BannerPosition::Bottom);
    f.ads().ShowBanner_Top();
    EXPECT_TRUE(n0.banner()->visible);
    EXPECT_EQ(n0.banner()->position, highwire::BannerPosition::Top);
    f.remote->SetValue("AdsAmount", 0);
    f.ads().HideBanner();
    EXPECT_TRUE(n0.banner()->visible) << "read at every call: the hide is a no-op now";
    f.ads().ShowBanner_BottomLeft();
    EXPECT_EQ(n0.banner()->position, highwire::BannerPosition::Top);
    f.remote->SetValue("AdsAmount", 2);
    f.ads().HideBanner();
    EXPECT_FALSE(n0.banner()->visible);
}

TEST(AdsLoaderBanner, EachShowOperationMovesTheBannerToItsPosition) {
    using highwire::BannerPosition;
    struct Case {
        void (AdsLoader::*op)();
        BannerPosition where;
    };
    const Case cases[] = {
        {&AdsLoader::ShowBanner_Top, BannerPosition::Top},
        {&AdsLoader::ShowBanner_Bottom, BannerPosition::Bottom},
        {&AdsLoader::ShowBanner_TopLeft, BannerPosition::TopLeft},
        {&AdsLoader::ShowBanner_TopRight, BannerPosition::TopRight},
        {&AdsLoader::ShowBanner_BottomLeft, BannerPosition::BottomLeft},
        {&AdsLoader::ShowBanner_BottomRight, BannerPosition::BottomRight},
        {&AdsLoader::ShowBanner_Center, BannerPosition::Center},
    };
    AdsFixture f;
    for (const auto& c : cases) {
        // Hides the banner left up by the previous case; otherwise it would be visible whether or
        // not the operation showed it.
        f.ads().HideBanner();
        (f.ads().*c.op)();
        auto* banner = f.networks->network0().banner();
        EXPECT_TRUE(banner->visible);
        EXPECT_EQ(banner->position, c.where);
    }
}

TEST(AdsLoaderBanner, DesktopShowsNoBannerButDestroyAlwaysActs) {
    // Closes both gates at once, desktop and an AdsAmount of 0, to show that DestroyBanners
    // depends on neither. The lambda is called on the spot and changes one field of the platform
    // options before the fixture is built from them.
    AdsFixture f([] {
        auto o = ads_test::OnPlatform(hw::DevicePlatform::Desktop);
        o.adsAmount = 0;
        return o;
    }());
    f.ads().ShowBanner_Bottom();
    EXPECT_FALSE(f.networks->network0().banner()->visible);
    f.ads().DestroyBanners();
    // The object is looked up after a frame has run, so the test does not rely on removal being
    // immediate.
    f.engine.Frame();
    EXPECT_EQ(f.networks->network0().banner(), nullptr);
    EXPECT_EQ(f.engine.FindByPath("TestBanner0"), nullptr);
    f.ads().DestroyBanners();  // twice is harmless
}

// The scheduler outlives a scene change with its counters and play time, and one arriving with the
// next scene gives way, its whole object included. Two pauses before the load put the counter at
// 2, so the next pass over 0,2,1,3 asks 1,3,0,2; a fresh scheduler would start again with 0,2,1,3.
TEST(AdsLoaderLifecycle, SecondSchedulerRemovesItselfAndTheFirstKeepsCounting) {
    AdsFixture f;
    auto* first = &f.ads();
    f.ads().PauseMenuAds();
    f.ads().PauseMenuAds();
    f.ads().TotalGamePlayTime = 42;
    f.engine.RegisterScene("Next", [](hw::Scene& s) {
        auto& o = s.CreateRoot("AdsLoader2");
        o.AddComponent<AdsLoader>();
        o.AddComponent<highwire::UAnalytical>();
    });
    f.engine.LoadScene("Next");
    f.engine.Frames(2);
    EXPECT_EQ(f.engine.activeSceneName(), "Next");
    EXPECT_EQ(&f.ads(), first) << "the first survives the scene change";
    EXPECT_EQ(f.engine.FindByPath("AdsLoader2"), nullptr);
    EXPECT_EQ(f.engine.FindObjectsOfType<AdsLoader>(true).size(), 1u);
    EXPECT_EQ(f.ads().PauseMenuAds_Counter, 2);
    f.Lines();
    f.ads().PauseMenuAds();
    EXPECT_EQ(f.Asked(), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_GT(f.ads().TotalGamePlayTime, 42.0f);
}

TEST(AdsLoaderLifecycle, StartKeepsTheScreenAwake) {
    AdsFixture f;
    // Nothing is called after the fixture is built, so the setting must come from start-up.
    EXPECT_TRUE(f.device->keepScreenOn());
}

struct ParseCase {
    const char* text;
    // Stands for three results that go together, checked at the end of the loop: the sequence
    // lines are printed, app events are initialised and no element error is logged.
    bool ok;
    // The first block, elements 0 to 3.
    std::vector<int> mainMenu;  // MainMenuSequence afterwards
    // The last block, elements 28 to 31, so a shorter string leaves it at zeros.
    std::vector<int> freeCash;  // FreeCashSequence afterwards
    // Pieces between commas, malformed ones included: "0,1,,3" has 4.
    size_t elements;            // splitstr size
};

// An element is a decimal int with an optional sign and blanks around it; inner spaces, fractions,
// hex and values past the int range are refused. Parsing stops at the first bad element and keeps
// what came before: "0,1,x,3" leaves 0,1,0,0. A short string such as "1,2" is valid and is filled
// up with zeros. The 35-element case fails at x9, after all eight blocks have been filled.
TEST(AdsLoaderParsing, SequenceStringsWellFormedAndMalformed) {
    const ParseCase cases[] = {
        {"3,3,3,3", true, {3, 3, 3, 3}, {0, 0, 0, 0}, 4},
        {" +1 , -2 ,3,\t0", true, {1, -2, 3, 0}, {0, 0, 0, 0}, 4},
        {"1,2", true, {1, 2, 0, 0}, {0, 0, 0, 0}, 2},
        {"2147483647,-2147483648", true, {2147483647, -2147483648, 0, 0}, {0, 0, 0, 0}, 2},
        {"0,1,2,3,0,2,1,3,1,2,0,3,0,1,2,3,1,2,0,3,2,0,1,3,0,2,1,3,3,2,1,0,9,9,x9",
         false,
         {0, 1, 2, 3},
         {3, 2, 1, 0},
         35},
        {"", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
        {"0,1,,3", false, {0, 1, 0, 0}, {0, 0, 0, 0}, 4},
        {"0,1,x,3", false, {0, 1, 0, 0}, {0, 0, 0, 0}, 4},
        {"1,2,3,2147483648", false, {1, 2, 3, 0}, {0, 0, 0, 0}, 4},
        {"1,-2147483649", false, {1, 0, 0, 0}, {0, 0, 0, 0}, 2},
        {"1.5,2", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 2},
        {"1 2,3", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 2},
        {"0x1", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
        {"1,2,3,", false, {1, 2, 3, 0}, {0, 0, 0, 0}, 4},
        {"+,1", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 2},
        {"1;2;3;4", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        AdsFixture f(ads_test::WithSequence(std::string(c.text)));
        auto& a = f.ads();
        const auto list = [](const Seq& s) { return std::vector<int>(s.begin(), s.end()); };
        EXPECT_EQ(a.RemoteSettingSequence, c.text);
        EXPECT_EQ(a.splitstr.size(), c.elements) << c.text;
        // There is one slot per piece even when parsing stopped early, so this size says nothing
        // about success.
        EXPECT_EQ(a.intSequence.size(), c.elements) << c.text;
        EXPECT_EQ(list(a.MainMenuSequence), c.mainMenu) << c.text;
        EXPECT_EQ(list(a.FreeCashSequence), c.freeCash) << c.text;
        EXPECT_EQ(f.log.Contains("MainMenuSequence: "), c.ok) << "sequence lines printed: " << c.text;
        EXPECT_EQ(highwire::AppEvents::Of(f.engine).IsInitialized(), c.ok) << c.text;
        EXPECT_EQ(f.log.Contains("AdsSequence element"), !c.ok) << c.text;
    }
}

// Fixes the exact text, trailing space included, and the order of the eight lines, which is the
// order of the blocks in the string. Comparing whole vectors also catches a missing or extra line.
TEST(AdsLoaderParsing, DefaultStringPrintsTheEightSequenceLines) {
    AdsFixture f;
    EXPECT_EQ(f.ads().RemoteSettingSequence, f.ads().DefaultAdsSequenceTemplete);
    const char* expected[] = {
        "MainMenuSequence: 0 1 2 3 ",        "PauseMenuSequence: 0 2 1 3 ",
        "PauseRestartSequence: 1 2 0 3 ",    "PauseHomeSequence: 0 1 2 3 ",
        "GameOverHomeSequence: 1 2 0 3 ",    "GameOverNextSequence: 2 0 1 3 ",
        "GameOverRestartSequence: 0 2 1 3 ", "FreeCashSequence: 0 1 2 3 ",
    };
    std::vector<std::string> printed;
    for (auto& l : f.log.lines)
        if (l.find("Sequence: ") != std::string::npos) printed.push_back(l);
    EXPECT_EQ(printed, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

// The string holds 34 elements: eight blocks of four, then 9 and 8. Those two stay in intSequence
// at 32 and 33 without shifting any block.
TEST(AdsLoaderParsing, ElementsPastThirtyTwoAreParsedAndIgnored) {
    AdsFixture f(
        ads_test::WithSequence("0,1,2,3,0,2,1,3,1,2,0,3,0,1,2,3,1,2,0,3,2,0,1,3,0,2,1,3,3,2,1,0,9,8"));
    EXPECT_EQ(f.ads().intSequence.size(), 34u);
    EXPECT_EQ(f.ads().intSequence[32], 9);
    EXPECT_EQ(f.ads().intSequence[33], 8);
    EXPECT_EQ(f.ads().MainMenuSequence, (Seq{0, 1, 2, 3}));
    EXPECT_EQ(f.ads().FreeCashSequence, (Seq{3, 2, 1, 0}));
}

// "2,0,,1" fails at its third element, so the main menu block becomes 2,0,0,0 and later blocks
// stay at zeros. Zero is a valid network number, so a pass still asks four times, repeats
// included, and moves its counter.
TEST(AdsLoaderParsing, MalformedStringLeavesTheSchedulerInService) {
    AdsFixture f(ads_test::WithSequence("2,0,,1"));
    f.Lines();
    f.ads().MainMenu_Ads();
    EXPECT_EQ(f.Asked(), (std::vector<int>{2, 0, 0, 0})) << "zeros where parsing stopped";
    EXPECT_EQ(f.ads().MainMenu_Ads_Counter, 1);
    f.ads().PauseMenuAds();
    EXPECT_EQ(f.Asked(), (std::vector<int>{0, 0, 0, 0})) << "a block never reached asks network 0 four times";
}

// An adapter that fails inside its show.
class BrokenNetwork0 : public highwire::Network0Ads {
  public:
    using Network0Ads::Network0Ads;
    // An exception ends the pass before another network is asked or the counter moves. The two
    // overrides throw different texts, so the log shows which format was asked.
    bool ShowInterstitial() override { throw std::runtime_error("adapter broke"); }
    bool ShowRewardedVideo() override { throw std::runtime_error("rewarded adapter broke"); }
};

// The entry points catch the exception, print the method name with its text and return normally. A
// counter moves at the end of a pass, so after a throw the next call starts from the same digit.
// Pause_RestartAds meets network 0 third, which shows the same rule in the middle of a pass.
TEST(AdsLoaderErrors, EntryPointsCatchAndPrintAdapterErrors) {
    AdsFixture f;
    f.networks->Replace(std::make_unique<BrokenNetwork0>(*f.networks));
    f.ads().PauseMenuAds();
    EXPECT_TRUE(f.log.Contains("PauseMenuAds: adapter broke"));
    EXPECT_EQ(f.ads().PauseMenuAds_Counter, 0) << "the error came before the pass ended";
    f.ads().FreeCash();
    EXPECT_TRUE(f.log.Contains("FreeCash: rewarded adapter broke"));
    // FreeCash stores its key before asking for the video, so the key is 1 although the request
    // threw.
    EXPECT_EQ(f.prefs->GetInt("FreeCash"), 1);
    EXPECT_EQ(f.ads().FreeCash_Counter, 0);
    f.ads().Pause_RestartAds();  // 1, 2, 0: network 0 throws third
    EXPECT_TRUE(f.log.Contains("Pause_RestartAds: adapter broke"));
    EXPECT_EQ(f.ads().Pause_RestartAds_Counter, 0);
}

// Unlike FreeCash, this method does not catch, so its caller has to be ready for an adapter's
// exception. A throw leaves the key at 0; storing it before the request would change that.
TEST(AdsLoaderErrors, DoubleDailyRewardLetsErrorsReachTheCaller) {
    AdsFixture f;
    f.networks->Replace(std::make_unique<BrokenNetwork0>(*f.networks));
    EXPECT_THROW(f.ads().DoubleDailyReward(), std::runtime_error);
    EXPECT_EQ(f.prefs->GetInt("DoubleDailyReward"), 0) << "the key is stored after the request";
}

// "Ad not available" belongs to this direct call, while a failed pass says "No Ad". The count
// staying at 1 after the second call shows that nothing is printed on success.
TEST(AdsLoaderDirect, NetworkZeroInterstitialSaysWhenNoneIsAvailable) {
    AdsFixture f;
    f.ads().ShowNetwork0Interstitial();
    EXPECT_EQ(f.log.Count("Ad not available"), 1);
    f.networks->network(0)->SetReadiness(highwire::AdReadiness::Ready);
    f.ads().ShowNetwork0Interstitial();
    EXPECT_EQ(f.log.Count("Ad not available"), 1);
    EXPECT_EQ(f.networks->screen().network, 0);
}

// With all networks ready, asking the wrong one would still show an ad, so the network and format
// on the screen decide the case. The format texts differ between adapters: network 2 says
// "rewardedVideo", networks 0 and 3 "rewarded video" and network 1 "rewarded interstitial".
TEST(AdsLoaderDirect, EachOperationAsksItsNetworkAndFormat) {
    struct Case {
        void (AdsLoader::*op)();
        int network;
        const char* format;
    };
    const Case cases[] = {
        {&AdsLoader::ShowNetwork0Interstitial, 0, "interstitial"},
        {&AdsLoader::ShowNetwork0Rewarded, 0, "rewarded video"},
        {&AdsLoader::ShowNetwork1Interstitial, 1, "interstitial"},
        {&AdsLoader::ShowNetwork1Rewarded, 1, "rewarded interstitial"},
        {&AdsLoader::ShowNetwork2Video, 2, "video"},
        {&AdsLoader::ShowNetwork2RewardedVideo, 2, "rewardedVideo"},
        {&AdsLoader::ShowNetwork3Interstitial, 3, "interstitial"},
        {&AdsLoader::ShowNetwork3Rewarded, 3, "rewarded video"},
    };
    for (const auto& c : cases) {
        // A new fixture per case, since the screen would otherwise still hold the previous ad.
        AdsFixture f(ads_test::AllNetworks(highwire::AdReadiness::Ready));
        (f.ads().*c.op)();
        auto& screen = f.networks->screen();
        EXPECT_TRUE(screen.showing);
        EXPECT_EQ(screen.network, c.network);
        EXPECT_EQ(screen.format, c.format);
        EXPECT_EQ(f.ads().MainMenu_Ads_Counter + f.ads().FreeCash_Counter, 0) << "no counter moves";
    }
    AdsFixture f;
    f.ads().ShowNetwork1Banner();
    ASSERT_NE(f.networks->network1().banner(), nullptr);
    EXPECT_TRUE(f.networks->network1().banner()->visible);
}

// DebugPackage decides what reaches the pane, not whether the pass runs: the pass made with it off
// still moves the counter, so the next one prints counter 1 and starts at network 2. Lines are
// added with the newline in front, hence the leading one in the expected text.
TEST(AdsLoaderLog, LinesGoToTheConsolePaneOnlyWithDebugPackage) {
    AdsFixture f;
    auto& paneObject = f.engine.activeScene().CreateRoot("Pane");
    auto& text = paneObject.AddComponent<hw::Text>();
    f.engine.SetService(std::make_shared<highwire::AdsDebugPane>(highwire::AdsDebugPane{&text}));
    f.ads().DebugPackage = false;
    f.ads().PauseMenuAds();
    EXPECT_EQ(text.text, "");
    f.ads().DebugPackage = true;
    text.text = "";  // the console's ClearLog
    f.ads().PauseMenuAds();
    EXPECT_TRUE(text.text.starts_with("\nPauseMenuAds counter: 1\nAd network 2 video: no ad ready"))
        << text.text;
    f.ads().Log("x");
    EXPECT_TRUE(text.text.ends_with("\nx"));
    // The text is destroyed while the pane service stays registered, so the last Log call meets a
    // pane whose text is gone and must cope with that.
    f.engine.Destroy(&paneObject);
    f.engine.Frame();
    f.ads().Log("after the console is gone");  // goes nowhere, harmlessly
}

// The line shows the counter before the pass moves it, so five pauses read 0, 1, 2, 3 and, after
// wrapping, 0.
TEST(AdsLoaderLog, ConsoleSeesFiveCounterLinesOverFivePauses) {
    AdsFixture f;
    f.Lines();
    for (int i = 0; i < 5; ++i) f.ads().PauseMenuAds();
    std::vector<std::string> counters;
    for (auto& l : f.Lines())
        if (l.starts_with("PauseMenuAds counter: ")) counters.push_back(l);
    EXPECT_EQ(counters, (std::vector<std::string>{"PauseMenuAds counter: 0", "PauseMenuAds counter: 1",
                                                  "PauseMenuAds counter: 2", "PauseMenuAds counter: 3",
                                                  "PauseMenuAds counter: 0"}));
}

TEST(AdsLoaderAppEvents, StartUpWritesTheInitialisationLines) {
    AdsFixture f;
    const auto lines = f.Lines();
    const std::vector<std::string> expected = {
        "Success - Check log for details",
        "Success Response: OnInitComplete Called\n",
        "OnInitCompleteCalled IsLoggedIn='False' IsInitialized='True'",
    };
    // Guards lines.end() - 3 below, which would point before the start of a shorter list.
    // Comparing just the last three leaves earlier start-up lines free to change.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), expected);
    highwire::AppEvents::Of(f.engine).SetGameShown(false);
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"Success - Check log for details",
                                                   "Success Response: OnHideGame Called isGameShown: False",
                                                   "Is game shown: False"}));
    EXPECT_EQ(f.engine.time.timeScale, 1.0f) << "hiding changes nothing else";
}

// Sixty frames add one second, so a frame counts as 1/60 s times timeScale. At 0, 600 frames add
// nothing; at 0.5, sixty frames add half a second, 1.5 in all. The tolerance covers the float
// rounding of summed sixtieths.
TEST(AdsLoaderClock, PlayTimeFollowsGameTimeAndStopsWhilePaused) {
    AdsFixture f;
    // The clock may have moved during start-up, so the test measures differences from here.
    const float start = f.ads().TotalGamePlayTime;
    f.engine.Frames(60);
    EXPECT_NEAR(f.ads().TotalGamePlayTime - start, 1.0f, 1e-4);
    f.engine.time.timeScale = 0;
    f.engine.Frames(600);
    EXPECT_NEAR(f.ads().TotalGamePlayTime - start, 1.0f, 1e-4);
    f.engine.time.timeScale = 0.5f;
    f.engine.Frames(60);
    EXPECT_NEAR(f.ads().TotalGamePlayTime - start, 1.5f, 1e-4);
}

}  // namespace
