/*
 * Runs whole races with the full race screen and checks what the player would see at set times:
 * the clock, the intro and count-down, the saved settings, the guided prompts, pausing and
 * leaving. Nearly all tests take the same path: write the preferences, load, advance the race by
 * frames or up to a race time, and then read the widgets. Button handlers are called directly on
 * the screen. The preferences must be written before loading, because the screen is expected to
 * have applied them after its first frames.
 */
#include <gtest/gtest.h>

#include "race_screen_fixture.h"

namespace race_screen_test {
namespace {

using highwire::_UIManager;
namespace keys = highwire::keys;

TEST(RaceClock, FormatsMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Seconds are cut off and not rounded, so 59.99 shows 0:59 and not 1:00. Below zero the text
    // stays at 0:00, which matters because the clock does run slightly negative before the race
    // fails.
    for (const Case& c :
         {Case{65.0f, "1:05"}, Case{9.5f, "0:09"}, Case{59.99f, "0:59"}, Case{600.0f, "10:00"},
          Case{0.0f, "0:00"}, Case{-0.2f, "0:00"}, Case{119.0f, "1:59"}})
        EXPECT_EQ(_UIManager::FormatClock(c.seconds), c.shown) << c.seconds;
}

TEST(RaceClock, SixtySecondsRunOutThenFailOnTheNextFrame) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    auto& ui = race.ui();
    race.engine.Frame();
    // The level time is still 60, but the clock has already lost a frame or so; 59.98 is cut to
    // 59.
    EXPECT_EQ(ui.leveltime, 60);
    EXPECT_EQ(RaceScreen::Text(ui.Timer), "0:59");
    EXPECT_EQ(ui.timeint, 59);

    bool turnedRed = false;
    int zeroFrame = -1;
    // Starts at 2 because one frame has already been run. Sixty seconds take about 3600 frames, so
    // 4000 leaves a margin and still ends the loop if the dialog never opens.
    for (int frame = 2; frame < 4000 && !RaceScreen::Active(ui.GameOverDialog); ++frame) {
        const float before = ui.time;
        // The colour counts as red once its green part is 0, so the change can be caught on the
        // frame where it happens.
        const bool redBefore = ui.Timer->color.g == 0.0f;
        race.engine.Frame();
        const bool red = ui.Timer->color.g == 0.0f;
        if (red && !redBefore) {
            // The clock was already under 10 when the frame began, but by less than two frames
            // (2/60 s), so the change is neither early nor late.
            EXPECT_LT(before, 10.0f);
            EXPECT_GT(before, 10.0f - 2.0f / 60.0f);
            turnedRed = true;
        }
        EXPECT_EQ(RaceScreen::Text(ui.Timer).find('-'), std::string::npos);
        // This is the one frame that takes the clock below zero. It must still show 0:00 with no
        // dialog; the dialog is due on the following frame, which the check below pins with
        // zeroFrame + 1.
        if (before >= 0.0f && ui.time < 0.0f) {
            zeroFrame = frame;
            EXPECT_EQ(RaceScreen::Text(ui.Timer), "0:00");
            EXPECT_FALSE(RaceScreen::Active(ui.GameOverDialog));
        }
        if (RaceScreen::Active(ui.GameOverDialog)) {
            EXPECT_EQ(frame, zeroFrame + 1);
        }
    }
    EXPECT_TRUE(turnedRed);
    EXPECT_TRUE(RaceScreen::Active(ui.GameOverDialog));
    EXPECT_TRUE(ui.onetimecheckComFailed);
    EXPECT_TRUE(ui.levelfailedcheck);
    // A race lost on time pays nothing: neither the reward nor the saved coins move from 0, and
    // the car is frozen by making its body kinematic.
    EXPECT_EQ(ui.tmreward1, 0);
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 0);
    EXPECT_TRUE(race.Car()->GetComponent<hw::Rigidbody>()->isKinematic);
}

TEST(RaceClock, RunningOutBeforeTheFinishSequenceFailsAndTheResultsAreIgnored) {
    RaceScreen race;
    // Starting from 100 coins makes a wrongly paid reward visible as a different balance.
    race.prefs->SetInt(keys::Coins, 100);
    race.Save(1, 3);
    race.Load();
    race.Seconds(20);
    auto& ui = race.ui();
    ui.time = 1.0f;  // the car crosses the line with a second left
    // Longer than the one second left, so the clock runs out and the failure dialog is open before
    // the results are asked for.
    race.Seconds(2.7);
    EXPECT_TRUE(RaceScreen::Active(ui.GameOverDialog));
    ui.MissionClear();  // what the finish sequence asks for, too late
    // Waits long enough for a delayed results dialog or payment to show up, so the checks below do
    // not pass merely by looking too soon.
    race.Seconds(8);
    EXPECT_FALSE(RaceScreen::Active(ui.MissionClearDialog));
    EXPECT_FALSE(RaceScreen::Active(ui.DoubleRewardDialog));
    EXPECT_EQ(race.prefs->GetInt(keys::Coins), 100);
}

TEST(RaceClock, WithoutACarTheTimeOutWaitsForOne) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.engine.Frame();
    auto& ui = race.ui();
    race.engine.Destroy(race.Car());
    // Less than one frame (1/60 s, about 0.017), so the clock passes zero on the next frame. About
    // 60 frames then go by without a car, and the failure must not be recorded either, or it could
    // no longer happen once a car exists.
    ui.time = 0.01f;
    race.Seconds(1);
    EXPECT_FALSE(RaceScreen::Active(ui.GameOverDialog));
    EXPECT_FALSE(ui.onetimecheckComFailed);
}

TEST(RaceStart, IntroAndCountDownFollowTheirTimetable) {
    RaceScreen race;
    race.Save(1, 2);
    race.Load();
    auto& ui = race.ui();
    // The index counts down with the number shown: CountDown[3] is the three and CountDown[0] is
    // the go.
    auto shown = [&](size_t i) { return RaceScreen::Active(ui.CountDown[i]); };
    auto* animator = race.engine.FindWithTag("CutSceneCam")->GetComponent<hw::Animator>();
    ASSERT_NE(animator, nullptr);

    // The times checked lie 0.05 s, three frames, on either side of an event. Here the event is at
    // 2 s, when the loading picture gives way to the intro animation.
    race.UntilTime(1.95);
    EXPECT_TRUE(RaceScreen::Active(ui.SimpleLoading));
    EXPECT_FALSE(animator->IsTriggerSet("StartAnimation"));
    race.UntilTime(2.05);
    EXPECT_FALSE(RaceScreen::Active(ui.SimpleLoading));
    EXPECT_TRUE(animator->IsTriggerSet("StartAnimation"));

    struct Step {
        double at;
        bool three, two, one, go;
    };
    // The numbers appear at 3, 5 and 7 s and the go at 9.5 s. Earlier ones stay on as later ones
    // appear, and all four vanish together at 10.5 s.
    for (const Step& s : {Step{2.95, false, false, false, false}, Step{3.05, true, false, false, false},
                          Step{5.05, true, true, false, false}, Step{7.05, true, true, true, false},
                          Step{9.45, true, true, true, false}, Step{9.55, true, true, true, true},
                          Step{10.45, true, true, true, true}, Step{10.55, false, false, false, false}}) {
        race.UntilTime(s.at);
        EXPECT_EQ(shown(3), s.three) << s.at;
        EXPECT_EQ(shown(2), s.two) << s.at;
        EXPECT_EQ(shown(1), s.one) << s.at;
        EXPECT_EQ(shown(0), s.go) << s.at;
        // The go is also the hand-over: controls and main camera come on while the start camera
        // and the skip button go off, all at 9.5 s. Checking this at every step also catches a
        // change that comes too early.
        const bool afterGo = s.at > 9.5;
        EXPECT_EQ(ui.ControlsPanel->alpha, afterGo ? 1.0f : 0.0f) << s.at;
        EXPECT_EQ(ui.ControlsPanel->interactable, afterGo) << s.at;
        EXPECT_EQ(race.MainCameraComponent()->enabled(), afterGo) << s.at;
        EXPECT_EQ(ui.Startcamera->activeSelf(), !afterGo) << s.at;
        EXPECT_EQ(RaceScreen::Active(ui.skipBtn), !afterGo) << s.at;
    }
    // The intro costs the clock its 9.5 s.
    EXPECT_NEAR(ui.time, 60.0f - 10.55f, 0.05f);
}

TEST(RaceStart, SkippingMidCountDownShowsGoAtOnceAndClearsTheNumberWithIt) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    auto& ui = race.ui();
    // At 6 s the three and the two are showing and the one is not yet due, so the skip lands
    // between two steps of the count-down.
    race.UntilTime(6.0);
    ASSERT_TRUE(RaceScreen::Active(ui.CountDown[2]));
    ui.SkipCutScene();
    EXPECT_TRUE(RaceScreen::Active(ui.CountDown[0]));
    EXPECT_FALSE(RaceScreen::Active(ui.skipBtn));
    EXPECT_EQ(ui.ControlsPanel->alpha, 1.0f);
    // The go is cleared one second after the skip, at 7 s. Just before that the old number is
    // still there beside it.
    race.UntilTime(6.95);
    EXPECT_TRUE(RaceScreen::Active(ui.CountDown[2]));
    EXPECT_FALSE(RaceScreen::Active(ui.CountDown[1]));
    // 7 s is also when the one would have appeared, so finding all four off shows that the skipped
    // count-down was stopped.
    race.UntilTime(7.05);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(RaceScreen::Active(ui.CountDown[i])) << i;
    // Running on to 12 s passes the regular times of the go (9.5) and of the clearing (10.5), and
    // nothing may come back.
    race.UntilTime(12);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(RaceScreen::Active(ui.CountDown[i])) << i;
}

TEST(RaceStart, SkippingBeforeTheIntroBeginsDoesNotRunTheCountDownAgain) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    auto& ui = race.ui();
    // The intro would begin at 2 s. Skipping before it must also cancel that start, or the loading
    // picture and the numbers would run over a race already under way.
    race.UntilTime(1.0);
    ui.SkipCutScene();
    race.UntilTime(12);
    EXPECT_FALSE(RaceScreen::Active(ui.SimpleLoading));
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(RaceScreen::Active(ui.CountDown[i])) << i;
}

TEST(RaceStart, OpponentsAreReleasedAtGo) {
    RaceScreen race;
    race.Save(1, 2);
    race.Load();
    auto& handler = race.handler();
    // Counts the opponents whose controller accepts input. A missing one is passed over and not
    // dereferenced, and the 2 expected after the go then fails.
    auto released = [&] {
        int n = 0;
        for (auto* o : {handler.LeftSideOponet.get(), handler.RightSideOponent.get()})
            if (o && o->GetComponent<highwire::VehicleController>()->ControlEnabled) ++n;
        return n;
    };
    race.UntilTime(9.45);
    EXPECT_EQ(released(), 0);
    race.UntilTime(9.55);
    EXPECT_EQ(released(), 2);
}

TEST(RaceStart, SavedSettingsAreApplied) {
    struct Case {
        int quality;
        int shadow;
        bool postOn;
        float far;
        hw::LightShadows shadows;
    };
    // Post-processing is on only in the row with quality 7, which otherwise has the same far plane
    // as quality 1. Shadows follow their own key, so quality 1 and 2 have them and 0 and 7 do not.
    for (const Case& c : {Case{0, 0, false, 500.0f, hw::LightShadows::None},
                          Case{1, 1, false, 1000.0f, hw::LightShadows::Soft},
                          Case{2, 1, false, 1500.0f, hw::LightShadows::Soft},
                          Case{7, 0, true, 1000.0f, hw::LightShadows::None}}) {
        RaceScreen race;
        race.Save(0, 3);
        race.prefs->SetInt(keys::QualitySetting, c.quality);
        race.prefs->SetInt(keys::Shadow, c.shadow);
        race.prefs->SetFloat(keys::Volume, 0.25f);
        race.prefs->SetFloat(keys::SoundFX, 0.5f);
        // Set to silence on purpose: reading 1 afterwards proves that loading the race restored
        // the overall volume, as a default value could not.
        race.audio->volume = 0.0f;
        race.Load();
        race.engine.Frame();
        auto& ui = race.ui();
        EXPECT_EQ(ui.postprocessing->activeSelf(), c.postOn) << c.quality;
        EXPECT_EQ(ui.CamFar->farClipPlane, c.far) << c.quality;
        EXPECT_EQ(ui.DirLight->shadows, c.shadows) << c.quality;
        EXPECT_FLOAT_EQ(ui.BGSound->volume, 0.25f);
        EXPECT_FLOAT_EQ(ui.clicksound->volume, 0.5f);
        EXPECT_FLOAT_EQ(race.audio->volume, 1.0f);
        EXPECT_EQ(RaceScreen::Text(ui.MissionNo), "3");
        EXPECT_EQ(ui.Player.get(), race.Car()->GetComponent<highwire::VehicleController>());
    }
}

TEST(RaceStart, LevelTimeAndMissionNumberComeFromTheModesKeys) {
    RaceScreen race;
    // Five different times, so the result shows which entry was used: level 4 takes the fourth,
    // 80, while the solo level 2 would have given 45.
    race.timers = {30, 45, 70, 80, 95};
    race.Save(1, 4, 2);  // race level 4, solo level 2
    race.Load();
    race.engine.Frame();
    EXPECT_EQ(race.ui().leveltime, 80);
    // The level being raced, not the solo level saved beside it.
    EXPECT_EQ(RaceScreen::Text(race.ui().MissionNo), "4");
}

TEST(RaceStart, ALevelWithoutATimerUsesTheLastOne) {
    RaceScreen race;
    race.timers = {30, 45};
    race.levelCount = 2;
    // Level 9 is beyond both the two timers and the two levels. The time has to fall back to the
    // last entry, 45, and not read past the end.
    race.Save(0, 9);
    race.Load();
    race.engine.Frame();
    EXPECT_EQ(race.ui().leveltime, 45);
}

TEST(RaceStart, ControlSideFollowsFlipControlExceptInAGuidedRace) {
    struct Case {
        int soloLevel;
        int oneTimeTutorial;
        int flip;
        bool left;
    };
    // Only the second row obeys the flip. The third is guided because of solo level 1, though the
    // tutorial is marked as done; the fourth is guided because the tutorial is not done. Both keep
    // the left side in spite of flip 1.
    for (const Case& c :
         {Case{2, 1, 0, true}, Case{2, 1, 1, false}, Case{1, 1, 1, true}, Case{2, 0, 1, true}}) {
        RaceScreen race;
        race.Save(1, 2, c.soloLevel);
        race.prefs->SetInt(keys::OneTimeTutorial, c.oneTimeTutorial);
        race.prefs->SetInt(keys::FlipControl, c.flip);
        race.Load();
        race.engine.Frame();
        EXPECT_EQ(race.ui().ControlslLR->leftSideActive(), c.left)
            << c.soloLevel << c.oneTimeTutorial << c.flip;
        // The key is read back after loading instead of being taken from the row, because the race
        // screen can change it: starting solo level 1 sets it to 0.
        EXPECT_EQ(race.ui().MobileDrag->activeSelf(), race.prefs->GetInt(keys::OneTimeTutorial) != 0);
    }
}

TEST(RaceHud, NitroGaugesAndBrakeLightFollowTheCurrentCar) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.engine.Frame();
    auto& ui = race.ui();
    // Nitro is on a scale of 100, so 40 fills both gauges to 0.4. The tolerance leaves room for
    // what one frame does to the value.
    race.Car()->GetComponent<highwire::VehicleController>()->Nitro = 40.0f;
    race.engine.Frame();
    EXPECT_NEAR(ui.LeftSideNos->fillAmount, 0.4f, 0.02f);
    EXPECT_NEAR(ui.RightSideNos->fillAmount, 0.4f, 0.02f);

    // The brake calls below work on the material of the current car, so it has to be known before
    // they are made.
    ASSERT_TRUE(ui.BrakeMat);
    ui.BrakeDown();
    EXPECT_TRUE(ui.BrakeMat->emissionEnabled());
    ui.BrakeUp();
    EXPECT_FALSE(ui.BrakeMat->emissionEnabled());
}

TEST(GuidedPrompts, RunThroughGasNitroAndDragThenGiveBackTheControls) {
    RaceScreen race;
    race.Save(0, 1);
    race.Load();
    auto& ui = race.ui();
    race.engine.Frame();
    EXPECT_EQ(race.prefs->GetInt(keys::OneTimeTutorial), 0);  // solo level 1 always guides
    EXPECT_FALSE(ui.MobileDrag->activeSelf());
    // Just after the go at 9.5 s, when the first prompt is due.
    race.UntilTime(9.6);
    EXPECT_TRUE(RaceScreen::Active(ui.TutorialPanel));
    EXPECT_TRUE(RaceScreen::Active(ui.GasBtnT));
    EXPECT_TRUE(RaceScreen::Active(ui.TurorialObjc[0]));
    EXPECT_TRUE(RaceScreen::Active(ui.TurorialObjc[1]));
    EXPECT_TRUE(ui.PauseBtnB->interactable);  // a player stuck at a prompt can still pause
    // Everything but the prompted control is taken away: buttons 1 and 2 are hidden, while 3 to 5
    // stay in place with their first child hidden and do not react.
    EXPECT_FALSE(ui.TutorialButtons[1]->activeSelf());
    EXPECT_FALSE(ui.TutorialButtons[2]->activeSelf());
    for (size_t i = 3; i <= 5; ++i) {
        EXPECT_FALSE(ui.TutorialButtons[i]->GetChild(0)->activeSelf());
        EXPECT_FALSE(ui.TutorialButtons[i]->GetComponent<hw::Button>()->interactable);
    }

    ui.GasBtnDownTutorial();
    EXPECT_FALSE(RaceScreen::Active(ui.TutorialPanel));
    EXPECT_FALSE(RaceScreen::Active(ui.GasBtnT));
    EXPECT_TRUE(ui.Gascheck);

    // The nitro prompt slows the game to a tenth and gives back only the nitro button, index 5.
    // Pressing it restores the speed.
    ui.NosTutorial();
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.1f);
    EXPECT_TRUE(ui.TutorialButtons[5]->GetChild(0)->activeSelf());
    EXPECT_TRUE(ui.TutorialButtons[5]->GetComponent<hw::Button>()->interactable);
    EXPECT_TRUE(RaceScreen::Active(ui.NosBtnT));
    ui.NosbtnTorial();
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(RaceScreen::Active(ui.NosBtnT));

    // Nobody drags: the drag prompt ends by itself after 20 s of real time.
    ui.SliderTutorial();
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.1f);
    EXPECT_TRUE(ui.MobileDrag->activeSelf());
    EXPECT_TRUE(RaceScreen::Active(ui.SliderTutorialimg));
    // The speed is 0.1 here, so 20 s of game time would take 200 s. Ending between 19.9 and 20.1 s
    // proves that the wait is counted in real time.
    race.Seconds(19.9);
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.1f);
    race.Seconds(0.2);
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(RaceScreen::Active(ui.SliderTutorialimg));
    // The end of the drag prompt is not yet the end of the guidance: the key changes, and the
    // buttons return, about 5 s later.
    EXPECT_EQ(race.prefs->GetInt(keys::OneTimeTutorial), 0);

    race.Seconds(5.1);
    EXPECT_EQ(race.prefs->GetInt(keys::OneTimeTutorial), 1);
    EXPECT_TRUE(ui.PauseBtnB->interactable);
    for (size_t i = 0; i <= 2; ++i) EXPECT_TRUE(ui.TutorialButtons[i]->activeSelf());
    for (size_t i = 3; i <= 5; ++i) {
        EXPECT_TRUE(ui.TutorialButtons[i]->GetChild(0)->activeSelf());
        EXPECT_TRUE(ui.TutorialButtons[i]->GetComponent<hw::Button>()->interactable);
    }
}

TEST(GuidedPrompts, AFirstDragEndsTheDragPromptAtOnce) {
    RaceScreen race;
    race.Save(0, 1);
    race.Load();
    auto& ui = race.ui();
    race.UntilTime(10);
    ui.SliderTutorial();
    race.Seconds(1);
    // Any real movement in the drag area is enough to answer the prompt, and slidercheck records
    // it so that the waiting time-out does not act later.
    ui.ControlslLR->DragAreaMoved({12.0f, 0.0f});
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);
    EXPECT_TRUE(ui.slidercheck);
    race.Seconds(30);  // the prompt's own time-out changes nothing any more
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);
}

TEST(GuidedPrompts, PromptTriggersOutsideAGuidedRaceLeaveTheSpeedAlone) {
    RaceScreen race;
    // Race level 1 is raced with solo level 3 saved, so it is the solo level that decides about
    // guidance and not the number of the level being raced.
    race.Save(1, 1, 3);  // race level 1 after the guided race was done
    race.Load();
    auto& ui = race.ui();
    race.UntilTime(10);
    ui.NosTutorial();
    ui.SliderTutorial();
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(RaceScreen::Active(ui.TutorialPanel));
    EXPECT_TRUE(ui.PauseBtnB->interactable);
}

TEST(PauseAndLeave, PauseStopsTimeAndMutesResumeRestores) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.UntilTime(12);
    auto& ui = race.ui();
    // Remembered first, because clicks may already have been played; only the one added by the
    // pause button counts.
    const int clicks = ui.clicksound->playCount();
    ui.PauseBtn();
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.0f);
    EXPECT_FLOAT_EQ(race.audio->volume, 0.0f);
    EXPECT_EQ(ui.clicksound->playCount(), clicks + 1);
    const float left = ui.time;
    // Frames still run during the pause, but with a time scale of 0 the race clock must not move
    // at all.
    race.Seconds(5);
    EXPECT_FLOAT_EQ(ui.time, left);
    ui.ResumeBtn();
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(race.audio->volume, 1.0f);
    race.Seconds(1);
    EXPECT_NEAR(ui.time, left - 1.0f, 0.02f);
}

TEST(PauseAndLeave, EveryWayOutSetsTheTimeScaleBackFirst) {
    struct Case {
        const char* name;
        // Called through a pointer to member, so a new way out needs only another row.
        void (_UIManager::*handler)();
        const char* scene;
    };
    for (const Case& c : {Case{"PauseHomebtn", &_UIManager::PauseHomebtn, "MainMenu"},
                          Case{"PauseMainMenu", &_UIManager::PauseMainMenu, "MainMenu"},
                          Case{"MainMenu", &_UIManager::MainMenu, "MainMenu"},
                          Case{"ReplyBtn", &_UIManager::ReplyBtn, "GamePlay"}}) {
        RaceScreen race;
        race.Save(0, 2);
        race.Load();
        race.UntilTime(12);
        race.ui().PauseBtn();
        (race.ui().*c.handler)();
        // Checked before another frame runs, so the handler itself has to restore the speed. If it
        // stayed at 0, the next scene would start frozen.
        EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f) << c.name;
        race.Seconds(0.1);
        // The first load is the race itself, so exactly one more must follow; leaving twice would
        // give three.
        ASSERT_EQ(race.loads.size(), 2u) << c.name;
        EXPECT_EQ(race.loads.back(), c.scene) << c.name;
    }
}

TEST(PauseAndLeave, LinksOpenTheConfiguredAddresses) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    auto& ui = race.ui();
    ui.RateUSBtn();
    ui.MoreGameBtn();
    ui.PrivacyPolicyBtn();
    // The whole list is compared, so the order and the number of opened pages count as well as
    // their addresses.
    EXPECT_EQ(
        race.device->openedUrls(),
        (std::vector<std::string>{"https://play.example/details?id=com.example.game",
                                  "https://play.example/dev?id=7", "https://example.com/privacy.html"}));
}

}  // namespace
}  // namespace race_screen_test
