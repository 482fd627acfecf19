// The race screen as a player meets it with keys, a pad and flipped controls, on the real content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "gameplay_scene_fixture.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"

namespace {

using gameplay_test::GamePlayScene;
using highwire::keys::FlipControl;
using highwire::keys::OneTimeTutorial;

// An empty handle counts as not shown, and so does an active object under an inactive parent.
bool Shown(const hw::Handle<hw::GameObject>& o) {
    return o && o->activeInHierarchy();
}

TEST_F(GamePlayScene, TheCountDownShowsOnlyTheCurrentPicture) {
    Start(1, 2, 0);
    struct Step {
        // Seconds since the start of the race, not since the previous step.
        double at;
        int shown;  // entry of CountDown on screen, -1 none
    };
    double now = 0;
    // The entries count down to 0, the last picture. The final -1 equals no index, so all four
    // entries must be hidden by then.
    for (const Step& s : {Step{3.1, 3}, Step{5.1, 2}, Step{7.1, 1}, Step{9.6, 0}, Step{10.6, -1}}) {
        // Seconds takes a span, so the time already run is subtracted: the second step runs 5.1 -
        // 3.1 = 2 seconds.
        Seconds(s.at - now);
        now = s.at;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Shown(ui().CountDown[i]), i == s.shown) << "entry " << i << " at " << s.at;
    }
}

TEST_F(GamePlayScene, SkippingTheIntroShowsGoAlone) {
    Start(1, 2, 0);
    Seconds(5.5);
    // The skip has to interrupt a picture that is up, so that the loop below also proves that
    // entry 2 was taken down.
    ASSERT_TRUE(Shown(ui().CountDown[2]));
    ui().SkipCutScene();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(ui().CountDown[i]), i == 0) << "entry " << i;
}

struct GuidedRace : GamePlayScene {
    hw::Input& input() { return *engine.GetService<hw::Input>(); }
    // The preference is cleared before Start so that the race begins as a guided one. Ten seconds
    // carry it past the countdown to the first prompt. A failed assertion here leaves only this
    // helper; the calling test goes on.
    void StartGuided() {
        prefs().SetInt(OneTimeTutorial, 0);
        Start(0, 1, 0);
        Seconds(10);
        ASSERT_TRUE(Shown(ui().GasBtnT)) << "the gas prompt is up after GO";
    }
};

TEST_F(GuidedRace, TheGasKeyAndThePadTriggerAnswerTheGasPrompt) {
    // The race is started anew for each device, because an answered prompt is gone and could not
    // be answered again.
    for (bool pad : {false, true}) {
        StartGuided();
        if (pad)
            input().SetAxis(hw::GamepadAxis::TriggerRight, 1.0f);
        else
            input().QueueKey(hw::Key::Up, true);
        engine.Frames(2);
        EXPECT_FALSE(Shown(ui().GasBtnT)) << (pad ? "pad" : "key");
        EXPECT_FALSE(Shown(ui().TutorialPanel));
        EXPECT_TRUE(ui().Gascheck);
        // Both inputs are released whichever was used, and a frame lets the release take effect. A
        // key still held from the first round could otherwise answer the prompt in the pad's
        // round.
        input().SetAxis(hw::GamepadAxis::TriggerRight, 0.0f);
        input().QueueKey(hw::Key::Up, false);
        engine.Frame();
    }
}

TEST_F(GuidedRace, TheNitroKeyAndThePadButtonAnswerTheNitroPromptAndTimeRunsAgain) {
    for (bool pad : {false, true}) {
        StartGuided();
        ui().NosTutorial();  // the car reached the nitro trigger
        ASSERT_TRUE(Shown(ui().NosBtnT));
        // The prompt slows the game to a tenth of its speed; the test must see this first, or the
        // later return to 1 would prove nothing.
        ASSERT_FLOAT_EQ(engine.time.timeScale, 0.1f);
        if (pad)
            input().SetButton(hw::GamepadButton::A, true);
        else
            input().QueueKey(hw::Key::LeftShift, true);
        engine.Frames(2);
        EXPECT_FALSE(Shown(ui().NosBtnT)) << (pad ? "pad" : "key");
        EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
        EXPECT_TRUE(ui().NosBtnCheck);
        input().SetButton(hw::GamepadButton::A, false);
        input().QueueKey(hw::Key::LeftShift, false);
        engine.Frame();
    }
}

TEST_F(GuidedRace, AKeyHeldBeforeTheNitroPromptDoesNotAnswerItUnseen) {
    StartGuided();
    // The key goes down before the prompt exists and is not released. The two frames use up the
    // press, so during the prompt it is merely held, which must not count as an answer.
    input().QueueKey(hw::Key::LeftShift, true);
    engine.Frames(2);
    ui().NosTutorial();
    engine.Frames(2);
    EXPECT_TRUE(Shown(ui().NosBtnT)) << "the prompt waits for a press made while it shows";
}

TEST_F(GuidedRace, TheSteeringButtonsShowTheirArrowsWhileThePromptsAreUp) {
    StartGuided();
    const auto& set = ui().ControlslLR->activeSet();
    // The loop runs over pointers to the set's own handles, so it checks the buttons of whichever
    // set is in force.
    for (const auto* control : {&set.left, &set.right}) {
        hw::GameObject* icon = (*control)->gameObject().FindChild("Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->activeInHierarchy()) << (*control)->gameObject().name;
    }
}

// Every shown control of the set in force, in canvas units.
std::vector<std::pair<std::string, hw::UiRect>> ShownControls(const highwire::ControlLayout& layout) {
    std::vector<std::pair<std::string, hw::UiRect>> out;
    const highwire::ControlSet& s = layout.activeSet();
    // A set may leave a control empty, so the handle is tested before it is followed. Hidden
    // controls are left out because they cannot get in each other's way.
    for (const auto* c : {&s.gas, &s.brake, &s.left, &s.right, &s.handbrake, &s.nitro})
        if (c->get() && (*c)->gameObject().activeInHierarchy())
            out.emplace_back((*c)->gameObject().name, (*c)->GetComponent<hw::RectTransform>()->WorldRect());
    return out;
}

TEST_F(GamePlayScene, FlippedOrNotTheControlsDoNotOverlapAndTheArrowsReadLeftThenRight) {
    struct Case {
        int flip, tutorial;
    };
    // All four combinations are covered, and each step changes just one of the two settings. A
    // tutorial value of 0 means a guided race.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE("flip " + std::to_string(c.flip) + " guided " + std::to_string(c.tutorial == 0));
        // Both preferences are written before Start, so the race comes up with them.
        prefs().SetInt(FlipControl, c.flip);
        prefs().SetInt(OneTimeTutorial, c.tutorial);
        Start(0, c.tutorial == 0 ? 1 : 3, 0);
        Seconds(10);
        const auto controls = ShownControls(*ui().ControlslLR);
        // With an empty or very short list the overlap loop would pass without comparing anything.
        ASSERT_GE(controls.size(), 4u);
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const hw::UiRect& a = controls[i].second;
                const hw::UiRect& b = controls[j].second;
                // Two rectangles overlap only if they do so on both axes. The comparisons are
                // strict, so neighbours sharing an edge pass: with spans 0 to 100 and 100 to 200,
                // 100 < 100 is false.
                const bool overlap =
                    a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
                EXPECT_FALSE(overlap) << controls[i].first << " over " << controls[j].first;
            }
        const auto& set = ui().ControlslLR->activeSet();
        // Flipping may move the steering pair elsewhere on the screen, but must not swap the two
        // arrows within it.
        const float left = set.left->GetComponent<hw::RectTransform>()->WorldRect().center().x;
        const float right = set.right->GetComponent<hw::RectTransform>()->WorldRect().center().x;
        EXPECT_LT(left, right) << "the arrows read \"< >\"";
    }
}

struct Tap {
    hw::Engine& engine;
    // The two frames let the queued tap take effect before the caller looks at the screen.
    void Back() {
        engine.GetService<hw::Input>()->QueueTap(hw::Key::Back);
        engine.Frames(2);
    }
};

TEST_F(GamePlayScene, TheBackKeyPausesTheRaceAndGoesBackOutOfThePauseMenu) {
    Start(0, 3, 0);
    Seconds(10);
    Tap tap{engine};
    hw::GameObject* pause = Find("Canvas/PausePanel");
    tap.Back();
    EXPECT_TRUE(pause->activeSelf());
    // Only game time stands still: frames go on at a scale of 0, so the taps that follow are still
    // read.
    EXPECT_FLOAT_EQ(engine.time.timeScale, 0.0f);
    Find("Canvas/PausePanel/Panel/SettingsBtn")->GetComponent<hw::Button>()->Press();
    ASSERT_TRUE(Find("Canvas/Setting")->activeSelf());
    // Each tap must close one layer only, so the pause menu is checked both after this tap and
    // after the next.
    tap.Back();
    EXPECT_FALSE(Find("Canvas/Setting")->activeSelf());
    EXPECT_TRUE(pause->activeSelf()) << "one screen back: the settings, not the pause menu";
    tap.Back();
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
    // The three taps stayed within the race and did not fall through to leaving the scene.
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
}

TEST_F(GamePlayScene, TheBackKeyDoesNothingOverTheFailedScreen) {
    Start(0, 3, 0);
    Seconds(10);
    ui().GameOverFuction();
    engine.Frame();
    Tap{engine}.Back();
    EXPECT_FALSE(Find("Canvas/PausePanel")->activeSelf());
}

TEST_F(GuidedRace, ThePauseButtonAndTheBackKeyPauseAtAGuidedPrompt) {
    StartGuided();
    ui().NosTutorial();
    ASSERT_TRUE(Shown(ui().NosBtnT));
    // Pausing here starts from a scale of 0.1, not 1. Resuming has to bring back the value from
    // before the pause, so the scale goes 0.1, 0, 0.1.
    Tap{engine}.Back();
    EXPECT_TRUE(Find("Canvas/PausePanel")->activeSelf());
    EXPECT_FLOAT_EQ(engine.time.timeScale, 0.0f);
    Find("Canvas/PausePanel/Panel/ResumeBtn")->GetComponent<hw::Button>()->Press();
    EXPECT_FLOAT_EQ(engine.time.timeScale, 0.1f) << "back to the prompt's slow motion";
    EXPECT_TRUE(ui().PauseBtnB->IsInteractable());
}

}  // namespace
