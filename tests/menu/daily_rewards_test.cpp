/*
 * Checks the daily reward calendar from the outside: what a visit offers, what a claim pays and
 * saves, and what the window then shows. A test prepares saved preferences or the device clock,
 * opens the calendar, claims, and reads the result back from the preferences, the cells and the
 * texts. Preferences survive a second Open, which therefore plays a later visit by the same
 * player. Moving the device clock alone does not touch a running calendar: it takes the new time
 * at the next Open or on the return from a pause. In between, each frame moves it on by a sixtieth
 * of a second.
 */
#include "tests/menu/daily_rewards_fixture.h"

#include "engine/application_pause.h"

namespace highwire::testing {

namespace {

using State = DailyRewardUI::State;

class DailyRewardsTest : public DailyRewardsFixture {
  protected:
    // A fatal assertion inside a helper leaves only the helper, so the calling test still goes on
    // to its own checks.
    void Claim() { ASSERT_TRUE(view().buttonClaim->Press()) << "the claim button is not interactable"; }
    /// The device clock reads this local time and the game, back from a pause, takes it.
    void ClockAt(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
        SetLocal(y, mo, d, h, mi, s);
        hw::SendApplicationPause(engine, true);
        hw::SendApplicationPause(engine, false);
    }
};

TEST_F(DailyRewardsTest, FirstVisitPaysDayOneAndCountsDownFromADay) {
    Open();
    EXPECT_TRUE(calendar().isInitialized);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(calendar().availableReward, 1);
    EXPECT_EQ(cell(1).state, State::UNCLAIMED_AVAILABLE);
    EXPECT_EQ(cell(2).state, State::UNCLAIMED_UNAVAILABLE);
    EXPECT_EQ(cell(3).dailyRewardText->text, "200");
    EXPECT_EQ(TimeText(), "You can claim your reward!");
    EXPECT_TRUE(view().buttonClaim->interactable);

    // Setting the clock right before the claim puts it on a whole second, which the exact
    // comparison with the saved time string below needs.
    ClockAt(2026, 12, 24, 10, 0);
    Claim();
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(prefs->GetInt("LastReward"), 1);
    EXPECT_EQ(prefs->GetString("LastRewardTime"), "2026-12-24T10:00:00.0000000+01:00");
    EXPECT_EQ(prefs->GetInt("DebugTime"), 0);
    EXPECT_EQ(receiver->RewardCoins, 100);
    EXPECT_TRUE(PrizePanelShown());
    EXPECT_EQ(view().textReward->text, "100 Coins!");
    EXPECT_EQ(calendar().availableReward, 0);
    EXPECT_EQ(cell(1).state, State::CLAIMED);
    EXPECT_TRUE(cell(1).checkIn->activeSelf());
    EXPECT_FALSE(cell(2).checkIn->activeSelf());
    EXPECT_FALSE(view().buttonClaim->interactable);
    engine.Frame();
    // One frame after the claim 23:59:59.98 is left, and the text drops the fraction.
    EXPECT_EQ(TimeText(), "Come back in 23:59:59 for your next reward");
    for (int i = 0; i < 60; ++i) engine.Frame();
    // 61 frames are 1.017 seconds, so 23:59:58.98 is left and shows as 58.
    EXPECT_EQ(TimeText(), "Come back in 23:59:58 for your next reward");

    ASSERT_TRUE(view().buttonCloseReward->Press());
    EXPECT_FALSE(PrizePanelShown());
    EXPECT_TRUE(WindowShown()) << "keepOpen keeps the window";
}

TEST_F(DailyRewardsTest, TheNextDayOpensTwentyFourHoursAfterTheClaim) {
    struct Case {
        const char* when;
        int day, hour, minute, second;
        // The expected availableReward, where 0 means that there is nothing to claim.
        int available;
    };
    const Case cases[] = {
        {"next day 09:59", 25, 9, 59, 0, 0},
        {"next day 09:59:59", 25, 9, 59, 59, 0},
        {"next day 10:00", 25, 10, 0, 0, 2},
        {"five days later", 29, 10, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The preferences are shared by all cases, so the claim of the case before has to go, or
        // the first visit would not start at day one.
        prefs->DeleteAll();
        SetLocal(2026, 12, 24, 10, 0);
        Open();
        ClockAt(2026, 12, 24, 10, 0);
        Claim();
        // No pause is needed here, because the Open that follows reads the device clock itself.
        SetLocal(2026, 12, c.day, c.hour, c.minute, c.second);
        Open();
        // The limit is inclusive: 24 hours to the second open day 2. Five days away also give day
        // 2, so missed days neither skip a prize nor restart the cycle.
        EXPECT_EQ(calendar().availableReward, c.available);
        EXPECT_EQ(WindowShown(), true);
        EXPECT_EQ(view().buttonClaim->interactable, c.available != 0);
        EXPECT_EQ(cell(1).state, State::CLAIMED);
        EXPECT_EQ(cell(2).state,
                  c.available == 2 ? State::UNCLAIMED_AVAILABLE : State::UNCLAIMED_UNAVAILABLE);
    }
    // The log collects the messages of all cases. From the 24th to the 29th is 5 * 24 = 120 hours,
    // and 23:59 is cut to 23 whole hours.
    EXPECT_TRUE(Logged(infos, "ID 0 Last claim was 120 hours ago."));
    EXPECT_TRUE(Logged(infos, "ID 0 Last claim was 23 hours ago."));
    EXPECT_TRUE(Logged(infos, "ID 0 Player can claim prize 2"));
}

TEST_F(DailyRewardsTest, OneMinuteBeforeTheNextDayTheTextCountsTheMinute) {
    Open();
    ClockAt(2026, 12, 24, 10, 0);
    Claim();
    SetLocal(2026, 12, 25, 9, 59);
    Open();
    engine.Frame();
    // At 09:59 exactly 60 seconds are left; one frame later it is 59.98, shown as 59.
    EXPECT_EQ(TimeText(), "Come back in 00:00:59 for your next reward");
    // The clock runs on: a minute later the day is there without a new visit.
    for (int i = 0; i < 60 * 60 + 2; ++i) engine.Frame();
    // The loop ran 3602 frames, a little over the 60 seconds that were left, so the claim is now
    // more than 24 hours old.
    EXPECT_EQ(calendar().availableReward, 2);
    EXPECT_EQ(TimeText(), "You can claim your reward!");
    EXPECT_TRUE(view().buttonClaim->interactable);
}

TEST_F(DailyRewardsTest, AfterTheLastDayTheCycleStartsAgain) {
    // Day 7 was claimed 25 hours before the visit, so a new day is due but the list has no day 8.
    prefs->SetInt("LastReward", 7);
    prefs->SetString("LastRewardTime", "2026-12-23T09:00:00.0000000+01:00");
    Open();
    EXPECT_EQ(calendar().availableReward, 1);
    // The calendar's own lastReward goes back to 0, which is why no cell below may still look
    // claimed. The next claim then saves 1 over the old 7.
    EXPECT_EQ(calendar().lastReward, 0);
    for (int day = 1; day <= 7; ++day) EXPECT_NE(cell(day).state, State::CLAIMED) << day;
    Claim();
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(prefs->GetInt("LastReward"), 1);
}

TEST_F(DailyRewardsTest, AllSevenDaysInOrderPayTheirAmounts) {
    int expected = 0;
    for (int day = 1; day <= 8; ++day) {
        SetLocal(2026, 12, static_cast<unsigned>(day), 12, 0);
        Open();
        // The claim must fall on noon exactly. If it were saved even a frame later, noon of the
        // next day would be short of 24 hours and the day would stay closed.
        ClockAt(2026, 12, static_cast<unsigned>(day), 12, 0);
        // The eighth visit is day 1 of the next cycle.
        ASSERT_EQ(calendar().availableReward, day == 8 ? 1 : day);
        Claim();
        // The balance runs 100, 250, 450, 750, 1150, 1650, 2650 and, with the first prize paid
        // again, 2750.
        expected += std::vector<int>{100, 150, 200, 300, 400, 500, 1000, 100}[static_cast<size_t>(day - 1)];
        EXPECT_EQ(Coins(), expected);
    }
}

TEST_F(DailyRewardsTest, ClaimingTwiceLogsTheErrorAndPaysNothing) {
    Open();
    Claim();
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(view().buttonClaim->Press()) << "the button is off once the day is claimed";
    EXPECT_TRUE(errors.empty());
    // The disabled button does not reach ClaimPrize, as the empty error list shows, so the call is
    // made directly to test the guard inside it.
    calendar().ClaimPrize();
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(prefs->GetInt("LastReward"), 1);
    EXPECT_EQ(calendar().availableReward, 0);
    EXPECT_TRUE(Logged(errors, "Error! The player is trying to claim the same reward twice."));
}

TEST_F(DailyRewardsTest, ANonZeroInstanceKeepsKeysOfItsOwn) {
    // Were these plain keys read by calendar 3, its claim from an hour ago would leave nothing to
    // claim.
    prefs->SetInt("LastReward", 5);
    prefs->SetString("LastRewardTime", "2026-12-24T09:00:00.0000000+01:00");
    CalendarConfig config;
    config.instanceId = 3;
    Open(config);
    EXPECT_EQ(calendar().availableReward, 1) << "the plain keys are another calendar's";
    ClockAt(2026, 12, 24, 10, 0);
    Claim();
    // A non-zero id is appended to each key, as in LastReward_3, while id 0 uses the plain names.
    EXPECT_EQ(prefs->GetInt("LastReward_3"), 1);
    EXPECT_EQ(prefs->GetString("LastRewardTime_3"), "2026-12-24T10:00:00.0000000+01:00");
    EXPECT_TRUE(prefs->HasKey("DebugTime_3"));
    // The other calendar's values must come through the claim unchanged.
    EXPECT_EQ(prefs->GetInt("LastReward"), 5);
    EXPECT_EQ(prefs->GetString("LastRewardTime"), "2026-12-24T09:00:00.0000000+01:00");
    SetLocal(2026, 12, 25, 10, 0);
    Open(config);
    EXPECT_TRUE(Logged(infos, "ID 3 Player can claim prize 2"));
}

TEST_F(DailyRewardsTest, ClockRunsOnUnscaledTimeAndIsTakenAfreshOnResume) {
    Open();
    Claim();
    const ClockTime claimed = calendar().now;
    // With a time scale of 0 scaled time stands still, so a calendar counting on it would stop
    // here.
    engine.time.timeScale = 0;  // paused game
    for (int i = 0; i < 120; ++i) engine.Frame();
    // 120 frames at sixty a second are 2 seconds. The tolerance covers the rounding of the summed
    // frame times.
    EXPECT_NEAR(std::chrono::duration<double>(calendar().now - claimed).count(), 2.0, 1e-5);
    engine.time.timeScale = 1;

    // Back a day later: the device clock is read again and the day opens.
    hw::SendApplicationPause(engine, true);
    // The claim above was not set to ten sharp, so the five extra seconds make sure that a full 24
    // hours have passed.
    SetLocal(2026, 12, 25, 10, 0, 5);
    // While the game is paused the calendar still holds the old time; only the resume reads the
    // clock.
    EXPECT_EQ(calendar().availableReward, 0);
    hw::SendApplicationPause(engine, false);
    EXPECT_EQ(calendar().availableReward, 2);
    engine.Frame();
    EXPECT_TRUE(view().buttonClaim->interactable);
}

TEST_F(DailyRewardsTest, AClaimTimeADayAheadOfTheClockCountsAsADayGone) {
    // d = |h| / 24: a saved claim 30 hours in the future (the device clock set back) opens the next day.
    prefs->SetInt("LastReward", 2);
    prefs->SetString("LastRewardTime", "2026-12-25T16:00:00.0000000+01:00");
    Open();
    // From 16:00 on the 25th back to 10:00 on the 24th is -30 hours. 30 / 24 gives one whole day,
    // which is enough.
    EXPECT_TRUE(Logged(infos, "ID 0 Last claim was -30 hours ago."));
    EXPECT_EQ(calendar().availableReward, 3);
    // Less than a day ahead: nothing, and the wait is counted in whole hours beyond a day.
    prefs->SetString("LastRewardTime", "2026-12-24T20:00:00.0000000+01:00");
    Open();
    EXPECT_EQ(calendar().availableReward, 0);
    engine.Frame();
    // The claim lies 10 hours ahead, so the next day is 24 + 10 = 34 hours away, less one frame.
    // The hours are not wrapped at 24.
    EXPECT_EQ(TimeText(), "Come back in 33:59:59 for your next reward");
}

TEST_F(DailyRewardsTest, ADamagedClaimTimeOpensTheNextDayInsteadOfLockingTheCalendar) {
    prefs->SetInt("LastReward", 3);
    prefs->SetString("LastRewardTime", "not a time");
    Open();
    // The count is a minimum, since the message may be logged at more than one reading of the
    // value.
    EXPECT_GE(Count(errors, "ID 0 the saved last claim time \"not a time\" cannot be read"), 1);
    // The saved day number is still used: after day 3 comes day 4, which pays 300.
    EXPECT_EQ(calendar().availableReward, 4);
    ClockAt(2026, 12, 24, 10, 0);
    Claim();
    EXPECT_EQ(Coins(), 300);
    // The claim replaces the unreadable text, so the next visit has a proper time to count from.
    EXPECT_EQ(prefs->GetString("LastRewardTime"), "2026-12-24T10:00:00.0000000+01:00");
}

TEST_F(DailyRewardsTest, DebugControlsAreHiddenUnlessAskedForAndMoveTheClock) {
    Open();
    EXPECT_FALSE(view().panelDebug->activeSelf());
    CalendarConfig config;
    config.isDebug = true;
    Open(config);
    EXPECT_TRUE(view().panelDebug->activeSelf());
    ClockAt(2026, 12, 24, 10, 0);
    Claim();
    ASSERT_TRUE(view().buttonAdvanceHour->Press());
    // One hour on, it is 11:00 on the same day, too early for day 2.
    EXPECT_EQ(calendar().availableReward, 0);
    ASSERT_TRUE(view().buttonAdvanceDay->Press());
    EXPECT_EQ(calendar().availableReward, 2);
    Claim();
    // The offset is kept in hours, 1 + 24 = 25, and is saved with the claim. The saved claim time
    // already includes it: 10:00 on the 24th plus 25 hours.
    EXPECT_EQ(prefs->GetInt("DebugTime"), 25);
    EXPECT_EQ(prefs->GetString("LastRewardTime"), "2026-12-25T11:00:00.0000000+01:00");
    ASSERT_TRUE(view().buttonReset->Press());
    EXPECT_FALSE(prefs->HasKey("LastReward"));
    EXPECT_FALSE(prefs->HasKey("LastRewardTime"));
    EXPECT_FALSE(prefs->HasKey("DebugTime"));
    EXPECT_EQ(calendar().availableReward, 1);
    // Days 1 and 2 paid 100 + 150, and the reset clears only the calendar's keys.
    EXPECT_EQ(Coins(), 250) << "a reset takes nothing back";
}

TEST_F(DailyRewardsTest, WithoutKeepOpenTheWindowShowsOnlyForAPrize) {
    CalendarConfig config;
    config.keepOpen = false;
    Open(config);
    EXPECT_TRUE(WindowShown());
    Claim();
    ASSERT_TRUE(view().buttonCloseReward->Press());
    // Closing the prize panel takes the window with it, since nothing is left to claim.
    EXPECT_FALSE(WindowShown());
    Open(config);
    EXPECT_FALSE(WindowShown()) << "nothing to claim today";
}

TEST_F(DailyRewardsTest, APrizeWithoutAmountShowsItsNameAlone) {
    CalendarConfig config;
    // The first day has no amount, so the text must leave the number out instead of showing a 0.
    config.amounts = {0, 100};
    Open(config);
    Claim();
    EXPECT_EQ(view().textReward->text, "Coins!");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(receiver->RewardCoins, 0);
}

TEST_F(DailyRewardsTest, ASecondCalendarInTheSceneDestroysItself) {
    Open();
    auto& extra = engine.CreateObject("Second");
    auto& second = extra.AddComponent<DailyRewards>();
    // The handle goes empty when its component is destroyed, so it can be tested after the frame,
    // when the reference may no longer be used.
    hw::Handle<DailyRewards> handle(&second);
    engine.Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(DailyRewards::instance(engine), &calendar());
}

}  // namespace
}  // namespace highwire::testing
