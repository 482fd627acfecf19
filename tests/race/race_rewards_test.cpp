/*
 * Checks the advertisements of a race on an Android device: when the banner and the pause
 * interstitial appear, and what a rewarded video pays or unlocks. A test ends a run or opens an
 * offer, presses the video button, and then ends the simulated advertisement in a chosen way
 * through the test ad screen. A reward must follow a video watched to its end, and nothing may be
 * paid for a skipped or closed one.
 */
#include <gtest/gtest.h>

#include "platform/toast/toast.h"
#include "race_screen_fixture.h"

namespace race_screen_test {
namespace {

using highwire::_UIManager;
using highwire::TestAdEnd;
namespace keys = highwire::keys;

// A phone race past GO.
struct PhoneRace : RaceScreen {
    // The defaults give race level 3 with 120 seconds, where 50 seconds left earn three stars and
    // 1500 coins.
    explicit PhoneRace(int mode = 1, int level = 3) : RaceScreen(hw::DevicePlatform::Android) {
        levelTime = 120;
        Save(mode, level);
        Load();
        UntilTime(10);
    }
    /// Finishes with `left` seconds on the clock and `gifts` coins from gifts; the results open.
    void Finish(int left, int gifts) {
        ui().onetimecheckComFailed = true;
        ui().timeint = left;
        ui().CoinsGetWithchest = gifts;
        ui().MissionClear();
    }
};

TEST(RaceAds, TheBottomBannerShowsFromGoAndHidesForPauseAndTheEndScreens) {
    RaceScreen race(hw::DevicePlatform::Android);
    race.Save(0, 2);
    race.Load();
    // The two checks bracket GO at about 9.5 s, so the banner may come neither before it nor
    // noticeably later.
    race.UntilTime(9.45);
    EXPECT_FALSE(race.BannerShown());
    race.UntilTime(9.55);
    EXPECT_TRUE(race.BannerShown());
    auto& ui = race.ui();
    ui.PauseBtn();
    EXPECT_FALSE(race.BannerShown());
    ui.ResumeBtn();
    EXPECT_TRUE(race.BannerShown());
    ui.GameOverFuction();
    EXPECT_FALSE(race.BannerShown());
}

TEST(RaceAds, ThePauseButtonAsksForThePauseMenuInterstitial) {
    PhoneRace race;
    race.ui().PauseBtn();
    EXPECT_TRUE(race.adScreen().showing);
    EXPECT_FALSE(race.adScreen().rewarded);
    // Ending the interstitial must not resume the game: time stays frozen until the player leaves
    // the pause menu.
    race.adScreen().End(TestAdEnd::Closed);
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.0f);  // the pause panel stays
}

TEST(RaceRewards, AWatchedDoubleRewardVideoPaysTheRunTwice) {
    PhoneRace race;
    race.Finish(50, 30);
    // The offer opens about 6 s after the finish.
    race.Seconds(6.1);
    ASSERT_TRUE(RaceScreen::Active(race.ui().DoubleRewardDialog));
    ASSERT_EQ(race.prefs->GetInt(keys::Coins), 1580);
    race.ui().DoubleRewardComAdsCalling();
    ASSERT_TRUE(race.adScreen().showing);
    EXPECT_TRUE(race.adScreen().rewarded);
    race.adScreen().End(TestAdEnd::Finished);
    // The first payment was 1500 + 30 + 50 = 1580, and the video adds the same amount again.
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 3160);
    // The button had stored its own purpose, 2; it is back at 0 after the payout.
    EXPECT_EQ(race.prefs->GetInt(keys::Adsid), 0);
    EXPECT_FALSE(RaceScreen::Active(race.ui().DoubleRewardDialog));
    race.Seconds(2);
    EXPECT_EQ(RaceScreen::Text(race.ui().NetReward), "3160");
    EXPECT_EQ(RaceScreen::Text(race.ui().ComTotalCoins), "3160");
}

TEST(RaceRewards, ASkippedVideoPaysNothingAndTheOfferStays) {
    // Two ways of leaving the video early, and neither counts as watched.
    for (TestAdEnd end : {TestAdEnd::Skipped, TestAdEnd::Closed}) {
        PhoneRace race;
        race.Finish(50, 30);
        race.Seconds(6.1);
        race.ui().DoubleRewardComAdsCalling();
        race.adScreen().End(end);
        race.Seconds(2);
        EXPECT_EQ(race.prefs->GetInt(keys::Coins), 1580);
        // With the dialog still open the player can try the video again.
        EXPECT_TRUE(RaceScreen::Active(race.ui().DoubleRewardDialog));
        EXPECT_EQ(RaceScreen::Text(race.ui().NetReward), "1580");
    }
}

TEST(RaceRewards, AWatchedSkipVideoOffersTheNextLevel) {
    PhoneRace race(0, 3);
    auto& ui = race.ui();
    ui.GameOverFuction();
    // Long enough for the skip offer, which opens within 4.55 s of failing.
    race.Seconds(4.6);
    ASSERT_TRUE(RaceScreen::Active(ui.skipMissionDialog));
    ui.SkipMissionAdsCalling();
    race.adScreen().End(TestAdEnd::Finished);
    EXPECT_FALSE(RaceScreen::Active(ui.skipMissionDialog));
    EXPECT_TRUE(RaceScreen::Active(ui.MissionSkipTxt));
    EXPECT_TRUE(RaceScreen::Active(ui.MissionSkipNextBtn));
}

TEST(RaceRewards, AWatchedReviveVideoBringsTheCarBackASecondLater) {
    PhoneRace race;
    auto& ui = race.ui();
    // With the free respawn already used, the crash leads to the revive offer.
    race.handler().Givelifecheck = true;
    race.CrashCar();
    race.Seconds(4.6);
    ASSERT_TRUE(RaceScreen::Active(ui.ReviveDialog));
    ui.SimpleLoading->SetActive(true);  // the revive button's loading overlay
    ui.ReviveCarVideo();
    ASSERT_TRUE(race.adScreen().showing);
    race.adScreen().End(TestAdEnd::Finished);
    // The car is still gone at 0.9 s and back by 1.1 s, which brackets the one-second delay.
    race.Seconds(0.9);
    EXPECT_EQ(race.Car(), nullptr);
    race.Seconds(0.2);
    ASSERT_NE(race.Car(), nullptr);
    EXPECT_TRUE(ui.ReviveCheck);
    EXPECT_FALSE(RaceScreen::Active(ui.ReviveDialog));
    EXPECT_FALSE(RaceScreen::Active(ui.SimpleLoading));
    // Longer than the five-second countdown, so a countdown left running behind the revived car
    // would have opened the failed screen by now.
    race.Seconds(6);
    EXPECT_FALSE(RaceScreen::Active(ui.GameOverDialog));
}

TEST(RaceRewards, VideoButtonsWithoutAConnectionShowTheToastOnly) {
    PhoneRace race;
    race.device->SetReachableOverride(false);
    auto& toast = highwire::Toast::Of(race.engine);
    for (auto handler : {&_UIManager::ShowRewardedVideo, &_UIManager::DoubleRewardComAdsCalling,
                         &_UIManager::SkipMissionAdsCalling, &_UIManager::ReviveCarVideo}) {
        // Compared per button, so one that shows no toast cannot be hidden by another that shows
        // two.
        const int before = toast.shownCount();
        (race.ui().*handler)();
        EXPECT_EQ(toast.shownCount(), before + 1);
        EXPECT_EQ(toast.lastMessage(), "No Internet Connction");
        EXPECT_FALSE(race.adScreen().showing);
    }
    EXPECT_EQ(race.prefs->GetInt(keys::FreeCash), 0);
}

TEST(RaceRewards, TheFreeCoinsVideoPaysAHundred) {
    PhoneRace race;
    race.prefs->SetInt(keys::Coins, 5);
    race.ui().ShowRewardedVideo();
    race.adScreen().End(TestAdEnd::Finished);
    // 5 saved coins plus the 100 of the video.
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 105);
}

}  // namespace
}  // namespace race_screen_test
