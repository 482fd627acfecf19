/*
 * Checks what happens once a run ends: the results screen, the failed screen, the revive offer and
 * the video buttons. Tests load a race, let it run past GO, force the clock and the coin or rank
 * fields they need, then call the UI method that ends the run and step time to see the count-ups
 * appear. Payment is saved to the prefs at once, while the texts follow on a timetable, so money
 * and display are checked separately. Level and unlock numbers are kept per mode, and many tests
 * load the other mode's keys with values that must stay unchanged or must not influence the
 * result.
 */
#include <gtest/gtest.h>

#include "race_screen_fixture.h"

namespace race_screen_test {
namespace {

using highwire::_UIManager;
namespace keys = highwire::keys;

// A race screen past GO, with the clock set to `secondsLeft` of `limit`.
struct Finished : RaceScreen {
    // The limit is set before Load so that the race is built with it; the clock is overwritten
    // only after the race has run to 10 s.
    Finished(int mode, int level, int limit, int secondsLeft, int soloLevel = 2) {
        levelTime = limit;
        Save(mode, level, soloLevel);
        Load();
        UntilTime(10);
        ui().timeint = secondsLeft;
        // The half second keeps the float clock clear of a whole-number boundary, so it agrees
        // with timeint when cut to an integer.
        ui().time = static_cast<float>(secondsLeft) + 0.5f;
        ui().onetimecheckComFailed = true;  // the finish sequence stopped the clock
    }
};

TEST(Results, StarsAndLevelCoinsByWholeNumberPercentages) {
    struct Case {
        int left, limit, level, stars, coins;
    };
    // Three stars need 40% of the limit and two need 30%, with the threshold cut to whole seconds:
    // 40% of 99 is 39.6, so 39 seconds are enough and 38 are not. A level is worth 500 coins times
    // its number, paid at 100%, 65% or 35% for three, two or one stars. Level 3 thus gives 1500,
    // 975 or 525, and a finish with 0 seconds left still earns one star.
    for (const Case& c : {Case{48, 120, 3, 3, 1500}, Case{47, 120, 3, 2, 975}, Case{36, 120, 3, 2, 975},
                          Case{35, 120, 3, 1, 525}, Case{6, 60, 1, 1, 175}, Case{24, 60, 2, 3, 1000},
                          Case{23, 60, 2, 2, 650}, Case{0, 60, 12, 1, 2100}, Case{60, 60, 5, 3, 2500},
                          Case{39, 99, 4, 3, 2000}, Case{38, 99, 4, 2, 1300}}) {
        const int stars = _UIManager::StarsFor(c.left, c.limit);
        EXPECT_EQ(stars, c.stars) << c.left << " of " << c.limit;
        EXPECT_EQ(_UIManager::LevelCoinsFor(c.level, stars), c.coins) << c.left << " of " << c.limit;
    }
}

TEST(Results, AFinishPaysAtOnceAndCountsUpOnItsTimetable) {
    // 50 of 120 seconds is above the 48 needed for three stars, so level 3 pays 1500. Adding 30
    // gift coins and 50 for the seconds left gives 1580, and the 200 already saved make 1780.
    Finished race(1, 3, 120, 50);
    race.prefs->SetInt(keys::Coins, 200);
    auto& ui = race.ui();
    ui.CoinsGetWithchest = 30;
    ui.PlayerPosint = 2;
    ui.leftsidecarPosiIndex = 1;  // one opponent across before the player
    // The checks below are timed from this moment, because MissionClear starts the timetable.
    const double t0 = race.engine.time.time;
    ui.MissionClear();

    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 1780);  // saved before any count-up
    EXPECT_EQ(ui.CoinsCalculation, 1580);
    EXPECT_EQ(ui.tmreward, 50);
    EXPECT_TRUE(RaceScreen::Active(ui.MissionClearDialog));
    EXPECT_TRUE(ui.BGSound->mute);
    EXPECT_EQ(ui.ControlsPanel->alpha, 0.0f);
    EXPECT_EQ(race.Car(), nullptr);  // the car is switched off
    EXPECT_EQ(RaceScreen::Text(ui.PlayerPosition), "2");
    EXPECT_TRUE(RaceScreen::Active(ui.PostionBar));
    EXPECT_EQ(ui.Stars->GetComponent<highwire::starFxController>()->ea, 3);

    race.Seconds(1.0);
    // The 1500 level coins plus the 30 gift coins; the 50 for time are counted up separately
    // afterwards.
    EXPECT_EQ(RaceScreen::Text(ui.TimeReward), "1530");
    EXPECT_NE(RaceScreen::Text(ui.ComTimingtxt), "50");
    race.UntilTime(t0 + 1.45);
    // The count-ups run one after another: a line that is not yet at its final value here must
    // reach it by the next check. Pairs of checks like this one pin down both the earliest and the
    // latest moment.
    EXPECT_NE(RaceScreen::Text(ui.ComTimingtxt), "50");
    race.UntilTime(t0 + 2.5);
    EXPECT_EQ(RaceScreen::Text(ui.ComTimingtxt), "50");
    EXPECT_NE(RaceScreen::Text(ui.NetReward), "1580");
    race.UntilTime(t0 + 4.0);
    EXPECT_EQ(RaceScreen::Text(ui.NetReward), "1580");
    EXPECT_FALSE(RaceScreen::Active(ui.CoinsAnimation));
    race.UntilTime(t0 + 4.55);
    EXPECT_TRUE(RaceScreen::Active(ui.CoinsAnimation));
    race.UntilTime(t0 + 5.5);
    EXPECT_EQ(RaceScreen::Text(ui.ComTotalCoins), "1780");
    EXPECT_FALSE(RaceScreen::Active(ui.DoubleRewardDialog));
    race.UntilTime(t0 + 6.05);
    // The offer comes last, about 6 s after the finish and after the new total has been shown.
    EXPECT_TRUE(RaceScreen::Active(ui.DoubleRewardDialog));
    EXPECT_EQ(RaceScreen::Text(ui.ComDoubleRewardtxt),
              "YOU HAVE EARNED 1580 COINS. WATCH VIDEO TO DOUBLE IT.");
}

TEST(Results, SoloLevelOneWithATenthOfTheTimeLeft) {
    Finished race(0, 1, 60, 6);
    auto& ui = race.ui();
    ui.CoinsGetWithchest = 60;
    ui.PlayerPosint = 1;
    ui.MissionClear();
    // 6 of 60 seconds is 10%, so one star: 35% of 500 is 175. With 60 gift coins and 6 for the
    // time the run pays 241.
    EXPECT_EQ(ui.CoinsCalculation, 175 + 60 + 6);
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 241);
    EXPECT_FALSE(RaceScreen::Active(ui.PostionBar));
    EXPECT_EQ(ui.Stars->GetComponent<highwire::starFxController>()->ea, 1);
}

TEST(Results, NoDoubleRewardOfferWithoutAConnection) {
    Finished race(1, 3, 120, 50);
    race.device->SetReachableOverride(false);
    race.ui().MissionClear();
    // Well past the 6 s at which the offer appears when there is a connection.
    race.Seconds(8);
    EXPECT_FALSE(RaceScreen::Active(race.ui().DoubleRewardDialog));
}

TEST(Results, DoubledRewardPaysTheRunOnceMoreAndReplaysTheCoins) {
    Finished race(1, 3, 120, 50);
    auto& ui = race.ui();
    ui.CoinsGetWithchest = 30;
    ui.MissionClear();
    race.Seconds(7);
    // No coins were saved before this run, so the balance equals the run's 1500 + 30 + 50.
    ASSERT_EQ(race.prefs->GetInt(keys::Coins), 1580);
    // The animation is already active from the first count-up, so an active check could not show a
    // replay. Counting how often it was enabled can.
    const int enables = ui.CoinsAnimation->GetComponent<EnableCounter>()->enables;

    ui.LevelComDoubleReward();
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 3160);
    EXPECT_EQ(ui.CoinsCalculation, 3160);
    EXPECT_FALSE(RaceScreen::Active(ui.DoubleRewardDialog));
    // The new net reward must be shown before the animation starts again, which happens between
    // 0.9 and 1.1 s after the call.
    race.Seconds(0.9);
    EXPECT_EQ(RaceScreen::Text(ui.NetReward), "3160");
    EXPECT_EQ(ui.CoinsAnimation->GetComponent<EnableCounter>()->enables, enables);
    race.Seconds(0.2);
    EXPECT_EQ(ui.CoinsAnimation->GetComponent<EnableCounter>()->enables, enables + 1);
    race.Seconds(1);
    EXPECT_EQ(RaceScreen::Text(ui.ComTotalCoins), "3160");
}

TEST(Results, UnlockOneMoreFromTheLevelBelowTheHighestUnlocked) {
    struct Case {
        int mode, level, unlock, after;
    };
    // The unlock number rises by one when the finished level is the highest unlocked or the one
    // below it: level 3 with 4 unlocked gives 5, level 2 with 4 leaves 4. It stops at 13, one past
    // the last level, so finishing level 12 again changes nothing.
    for (const Case& c : {Case{1, 3, 4, 5}, Case{1, 2, 4, 4}, Case{1, 4, 4, 5}, Case{0, 3, 4, 5},
                          Case{0, 1, 4, 4}, Case{1, 12, 12, 13}, Case{1, 12, 13, 13}, Case{0, 12, 13, 13}}) {
        Finished race(c.mode, c.level, 60, 30);
        const char* key = c.mode ? keys::UnlockLevel : keys::UnlockLevelSingle;
        const char* other = c.mode ? keys::UnlockLevelSingle : keys::UnlockLevel;
        race.prefs->SetInt(key, c.unlock);
        // The other mode's number must come through untouched.
        race.prefs->SetInt(other, 2);
        race.ui().MissionClear();
        EXPECT_EQ(race.prefs->GetInt(key), c.after) << c.mode << " " << c.level << " " << c.unlock;
        EXPECT_EQ(race.prefs->GetInt(other), 2);
    }
}

// A saved level number with no level of its own (a damaged or foreign save) is settled once: the race
// builds, times, pays, unlocks and goes on from that one level.
TEST(Results, ASavedLevelWithoutALevelIsBuiltAndPaidAsTheSameLevel) {
    struct Case {
        int mode, saved, played;
    };
    // Numbers above the range are played as level 12 and those below it as level 1.
    for (const Case& c : {Case{0, 20, 12}, Case{1, 13, 12}, Case{0, 0, 1}, Case{1, -4, 1}}) {
        RaceScreen race;
        // A different limit per level makes the clock reveal which one was used: level 12 gets 72
        // seconds, level 1 gets 61.
        for (int n = 1; n <= race.levelCount; ++n) race.timers.push_back(60 + n);
        race.Save(c.mode, c.saved);
        const char* unlockKey = c.mode ? keys::UnlockLevel : keys::UnlockLevelSingle;
        // With the played level as the highest unlocked, a finish must raise the number by exactly
        // one. Using the raw saved number instead would give a different result for 0 and -4.
        race.prefs->SetInt(unlockKey, c.played);
        race.Load();
        race.UntilTime(10);
        auto& handler = race.handler();
        auto& ui = race.ui();
        EXPECT_EQ(handler.PlayedLevel, c.played) << c.saved;
        // Levels is zero-based, so level 12 is entry 11, and it must be the sole active one.
        for (size_t i = 0; i < handler.Levels.size(); ++i)
            EXPECT_EQ(handler.Levels[i]->activeSelf(), static_cast<int>(i) == c.played - 1)
                << c.saved << " " << i;
        EXPECT_EQ(ui.leveltime, 60 + c.played) << c.saved;

        ui.timeint = 40;
        ui.time = 40.5f;
        ui.onetimecheckComFailed = true;
        ui.MissionClear();
        const int stars = _UIManager::StarsFor(40, 60 + c.played);
        // Paid for the level played, not the one saved: 40 seconds earn three stars on both
        // limits, so level 12 pays 6000 + 40 and level 1 pays 500 + 40.
        EXPECT_EQ(race.prefs->GetInt(keys::Coins), _UIManager::LevelCoinsFor(c.played, stars) + 40)
            << c.saved;
        EXPECT_EQ(race.prefs->GetInt(unlockKey), c.played + 1) << c.saved;
        EXPECT_EQ(RaceScreen::Active(ui.LevelNextBtn), c.played < race.levelCount) << c.saved;
        if (c.played < race.levelCount) {
            race.Seconds(7);
            ui.Nextbtn();
            // Next goes on from the played level, so a saved -4 leads to level 2 and not to -3.
            EXPECT_EQ(race.prefs->GetInt(c.mode ? keys::LevelNo : keys::LevelNoSingle), c.played + 1)
                << c.saved;
        }
    }
}

TEST(Results, TheLastLevelOfTheModeOffersNoNextLevel) {
    struct Case {
        int mode, raceLevel, soloLevel;
        bool next;
    };
    // One mode stands at or near its last level while the other does not, so a button decided by
    // the wrong mode's number fails at least one case.
    for (const Case& c :
         {Case{0, 5, 12, false}, Case{0, 12, 5, true}, Case{1, 12, 1, false}, Case{1, 11, 12, true}}) {
        Finished race(c.mode, c.mode ? c.raceLevel : c.soloLevel, 60, 30, c.soloLevel);
        race.prefs->SetInt(keys::LevelNo, c.raceLevel);
        race.ui().MissionClear();
        EXPECT_EQ(RaceScreen::Active(race.ui().LevelNextBtn), c.next) << c.mode << c.raceLevel << c.soloLevel;
    }
}

TEST(Results, NextAdvancesTheModesLevel) {
    for (int mode : {0, 1}) {
        Finished race(mode, 4, 60, 30, 4);
        race.ui().MissionClear();
        race.Seconds(7);
        race.ui().Nextbtn();
        // Just the played mode moves from 4 to 5; the race level is still 1 after the solo run and
        // the solo level still 4 after the race.
        EXPECT_EQ(race.prefs->GetInt(keys::LevelNo), mode ? 5 : 1);
        EXPECT_EQ(race.prefs->GetInt(keys::LevelNoSingle), mode ? 4 : 5);
        EXPECT_TRUE(RaceScreen::Active(race.ui().CpLoading));
        race.Seconds(0.1);
        EXPECT_EQ(race.loads.back(), "GamePlay");
        // One load opened the race and one came from Next, so the button loads the scene a single
        // time.
        EXPECT_EQ(race.loads.size(), 2u);
    }
}

TEST(FailedScreen, PaysTheSecondsLeftOnceAndOffersTheSkip) {
    RaceScreen race;
    race.prefs->SetInt(keys::Coins, 40);
    race.Save(1, 3, 4);
    race.Load();
    race.UntilTime(20);
    auto& ui = race.ui();
    ui.timeint = 25;
    // Left open on purpose: the failed screen has to close a revive offer that is still showing.
    ui.ReviveDialog->SetActive(true);
    const double t0 = race.engine.time.time;
    ui.GameOverFuction();
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 65);
    EXPECT_TRUE(ui.levelfailedcheck);
    EXPECT_FALSE(RaceScreen::Active(ui.ReviveDialog));
    EXPECT_TRUE(RaceScreen::Active(ui.GameOverDialog));
    // Race level 3 failed: the offer names it, not the solo level 4.
    EXPECT_EQ(RaceScreen::Text(ui.SkipMissionNo), "WATCH VIDEO TO SKIP MISSION No# 3");
    // The old balance stays on screen although 65 is already saved; the text catches up after the
    // coin animation.
    EXPECT_EQ(RaceScreen::Text(ui.GameOVerTotalCoins), "40");
    race.UntilTime(t0 + 1.0);
    EXPECT_EQ(RaceScreen::Text(ui.GameOverTimeReward), "25");
    race.UntilTime(t0 + 2.5);
    EXPECT_EQ(RaceScreen::Text(ui.GameOverNetReward), "25");
    EXPECT_FALSE(RaceScreen::Active(ui.GameOverCoinsAnimation));
    race.UntilTime(t0 + 3.05);
    EXPECT_TRUE(RaceScreen::Active(ui.GameOverCoinsAnimation));
    EXPECT_FALSE(RaceScreen::Active(ui.skipMissionDialog));
    race.UntilTime(t0 + 4.55);
    EXPECT_TRUE(RaceScreen::Active(ui.skipMissionDialog));
    EXPECT_EQ(RaceScreen::Text(ui.GameOVerTotalCoins), "65");

    // A second call must not pay the 25 seconds again, not even after its timetable would have run
    // through.
    ui.GameOverFuction();
    race.Seconds(5);
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 65);
}

TEST(FailedScreen, TheSkipOfferFollowsTheLevelOfTheModePlayed) {
    struct Case {
        int mode, raceLevel, soloLevel;
        bool offered;
    };
    // Level 12 has no successor, so a skip is offered up to level 11 of the mode being played,
    // whatever the other mode's level is.
    for (const Case& c :
         {Case{0, 1, 11, true}, Case{0, 1, 12, false}, Case{1, 11, 12, true}, Case{1, 12, 3, false}}) {
        RaceScreen race;
        race.Save(c.mode, c.mode ? c.raceLevel : c.soloLevel, c.soloLevel);
        race.Load();
        race.UntilTime(12);
        race.ui().GameOverFuction();
        // Past the point, at most 4.55 s after failing, by which the offer is open.
        race.Seconds(5);
        EXPECT_EQ(RaceScreen::Active(race.ui().skipMissionDialog), c.offered)
            << c.mode << c.raceLevel << c.soloLevel;
    }
}

TEST(FailedScreen, ASkipAdvancesAndUnlocksTheModePlayed) {
    struct Case {
        int mode, level, unlock, levelAfter, unlockAfter;
    };
    // A skip moves the unlock number by the same rule as a finish: level 3 with 4 unlocked gives
    // 5, while level 2 with 5 unlocked leaves 5 and just moves on to level 3.
    for (const Case& c :
         {Case{1, 3, 4, 4, 5}, Case{1, 2, 5, 3, 5}, Case{0, 3, 3, 4, 4}, Case{0, 6, 7, 7, 8}}) {
        RaceScreen race;
        race.Save(c.mode, c.level, c.mode ? 7 : c.level);
        const char* levelKey = c.mode ? keys::LevelNo : keys::LevelNoSingle;
        const char* unlockKey = c.mode ? keys::UnlockLevel : keys::UnlockLevelSingle;
        const char* otherLevel = c.mode ? keys::LevelNoSingle : keys::LevelNo;
        const char* otherUnlock = c.mode ? keys::UnlockLevelSingle : keys::UnlockLevel;
        race.prefs->SetInt(unlockKey, c.unlock);
        // A 9 matches none of the expected results, so a write to the wrong mode's key shows.
        race.prefs->SetInt(otherUnlock, 9);
        const int otherLevelBefore = race.prefs->GetInt(otherLevel);
        race.Load();
        race.UntilTime(12);
        auto& ui = race.ui();
        ui.GameOverFuction();
        race.Seconds(5);
        // Called directly, as if the video had been watched; no advertisement is involved here.
        ui.MissionSkipReward();
        EXPECT_FALSE(RaceScreen::Active(ui.skipMissionDialog));
        EXPECT_TRUE(RaceScreen::Active(ui.MissionSkipTxt));
        EXPECT_FALSE(RaceScreen::Active(ui.MissionFailedTxt));
        EXPECT_TRUE(RaceScreen::Active(ui.MissionSkipNextBtn));
        ui.MissionSkipNextBtnFunc();
        EXPECT_EQ(race.prefs->GetInt(levelKey), c.levelAfter);
        EXPECT_EQ(race.prefs->GetInt(unlockKey), c.unlockAfter);
        EXPECT_EQ(race.prefs->GetInt(otherLevel), otherLevelBefore);
        EXPECT_EQ(race.prefs->GetInt(otherUnlock), 9);
        race.Seconds(0.1);
        EXPECT_EQ(race.loads.back(), "GamePlay");
    }
}

TEST(Revive, AnUnansweredOfferEndsInTheFailedScreenAfterFiveSeconds) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.UntilTime(12);
    auto& ui = race.ui();
    const double t0 = race.engine.time.time;
    ui.ReviveFuction();
    EXPECT_TRUE(RaceScreen::Active(ui.ReviveDialog));
    auto* count = ui.ReviveDialog->GetChild(0)->GetComponent<hw::Text>();
    // A moment is given for the countdown to write its first number.
    race.Seconds(0.05);
    EXPECT_EQ(count->text, "5");
    race.UntilTime(t0 + 4.05);
    EXPECT_EQ(count->text, "1");
    EXPECT_FALSE(RaceScreen::Active(ui.GameOverDialog));
    // The count runs 5, 4, 3, 2, 1 with a second for each and never shows 0: when the last second
    // is over the dialog closes with 1 still in the text.
    race.UntilTime(t0 + 5.05);
    EXPECT_EQ(count->text, "1");
    EXPECT_FALSE(RaceScreen::Active(ui.ReviveDialog));
    EXPECT_TRUE(RaceScreen::Active(ui.GameOverDialog));
}

TEST(Revive, DecliningShowsTheFailedScreenOnceAndPaysOnce) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.UntilTime(12);
    auto& ui = race.ui();
    ui.ReviveFuction();
    race.Seconds(2);
    const int left = ui.timeint;
    // The payment equals the seconds left, so a clock near zero would make the checks below
    // meaningless.
    ASSERT_GT(left, 30);
    ui.ReviveNoThanks();
    EXPECT_TRUE(RaceScreen::Active(ui.GameOverDialog));
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), left);
    // Longer than the 3 s the countdown had left. If declining did not stop it, it would open the
    // failed screen again at this point.
    race.Seconds(10);
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), left);
    EXPECT_EQ(RaceScreen::Text(ui.GameOverNetReward), std::to_string(left));
}

TEST(Revive, TheFreeLifeNoticeShowsForThreeSecondsWhileTheFreeRespawnIsUnused) {
    for (bool used : {false, true}) {
        RaceScreen race;
        race.Save(0, 2);
        race.Load();
        race.UntilTime(12);
        // True means the free respawn has been spent, in which case the notice must not appear at
        // all.
        race.handler().Givelifecheck = used;
        race.ui().GiveLifePanelFunc();
        EXPECT_EQ(RaceScreen::Active(race.ui().GiveLivePanel), !used);
        race.Seconds(2.9);
        EXPECT_EQ(RaceScreen::Active(race.ui().GiveLivePanel), !used);
        race.Seconds(0.2);
        EXPECT_FALSE(RaceScreen::Active(race.ui().GiveLivePanel));
    }
}

TEST(VideoButtons, WithoutAConnectionNothingIsRequested) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.UntilTime(12);
    race.device->SetReachableOverride(false);
    // A marker that none of these buttons writes, so finding it unchanged shows that they stopped
    // before saving a purpose.
    race.prefs->SetInt(keys::Adsid, 7);
    auto& ui = race.ui();
    for (auto handler : {&_UIManager::ShowRewardedVideo, &_UIManager::DoubleRewardComAdsCalling,
                         &_UIManager::SkipMissionAdsCalling, &_UIManager::ReviveCarVideo})
        (ui.*handler)();
    EXPECT_EQ(race.prefs->GetInt(keys::Adsid), 7);
    EXPECT_EQ(race.prefs->GetInt(keys::FreeCash), 0);
}

TEST(VideoButtons, EachButtonSavesItsPurposeBeforeTheRequest) {
    struct Case {
        void (_UIManager::*handler)();
        int adsid;
    };
    for (const Case& c :
         {Case{&_UIManager::ShowRewardedVideo, 0}, Case{&_UIManager::SkipMissionAdsCalling, 1},
          Case{&_UIManager::DoubleRewardComAdsCalling, 2}, Case{&_UIManager::ReviveCarVideo, 3}}) {
        RaceScreen race;
        race.Save(0, 2);
        race.Load();
        race.UntilTime(12);
        // Differs from the four purposes, so the 0 of the first button must really have been
        // written.
        race.prefs->SetInt(keys::Adsid, 9);
        (race.ui().*c.handler)();
        EXPECT_EQ(race.prefs->GetInt(keys::Adsid), c.adsid);
    }
}

}  // namespace
}  // namespace race_screen_test
