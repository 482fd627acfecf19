/*
 * Drives TweenAnimation, a component that plays a list of move, rotate and scale steps, through
 * whole engine frames and checks the transform and the number of step events. A frame lasts 1/60 s
 * here, so 30 frames are half of a one-second step. Steps and listeners are set before the first
 * frame, and the animation then starts without a call to Play.
 */
#include "platform/tween/tween_animation.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace highwire {
namespace {

// Being a component, it can serve as the owner of a listener, whose destruction silences the
// callback.
struct StepCounter : hw::Component {
    int steps = 0;
    void Count() { ++steps; }
};

// A press: up 2 units in 1 s, down again in 1 s, looping.
struct PressFixture : ::testing::Test {
    // The engine is declared first because the references below are initialised from it in order.
    hw::Engine engine;
    hw::GameObject& press = engine.CreateObject("press");
    TweenAnimation& animation = press.AddComponent<TweenAnimation>();
    StepCounter& counter = press.AddComponent<StepCounter>();
    PressFixture() {
        // The vectors are end positions, not offsets: {0, 0, 0} in the second step brings the
        // press back down.
        animation.steps = {{TweenAnimationStep::Kind::Move, {0, 2, 0}, 1.0f, Ease::Linear},
                           {TweenAnimationStep::Kind::Move, {0, 0, 0}, 1.0f, Ease::Linear}};
        animation.AddStepListener(counter, &StepCounter::Count);
    }
    float y() const { return press.transform().localPosition.y; }
};

TEST_F(PressFixture, LoopsItsStepsAndRaisesAnEventAfterEachStep) {
    struct Check {
        int frames;  // since the previous check
        float y;
        int steps;
    };
    // Frames add up over the rows: the last one ends at frame 780, which is 13 full steps, and an
    // odd count leaves the press up at 2.
    for (const Check& c : {Check{30, 1.0f, 0}, Check{30, 2.0f, 1}, Check{30, 1.0f, 1}, Check{30, 0.0f, 2},
                           Check{60, 2.0f, 3}, Check{600, 2.0f, 13}}) {
        engine.Frames(c.frames);
        EXPECT_NEAR(y(), c.y, 1e-3f);
        EXPECT_EQ(counter.steps, c.steps);
    }
}

TEST_F(PressFixture, PauseFreezesWherePlayResumesFromThere) {
    // A quarter of the way up 2 units is 0.5. The 45 frames after the pause complete the 60 of the
    // first step.
    engine.Frames(15);
    animation.Pause();
    engine.Frames(100);
    EXPECT_NEAR(y(), 0.5f, 1e-3f);
    EXPECT_FALSE(animation.isPlaying());
    animation.Play();
    engine.Frames(45);
    EXPECT_NEAR(y(), 2.0f, 1e-3f);
    EXPECT_EQ(counter.steps, 1);
}

TEST_F(PressFixture, KeepsRunningWhileItsObjectIsHiddenAndAfterEveryTweenIsKilledOrCompleted) {
    press.SetActive(false);
    engine.Frames(60);
    EXPECT_EQ(counter.steps, 1);
    press.SetActive(true);
    // Neither call may reach the animation: a killed step would never count, and a completed one
    // would bring the count to 3 by the end.
    TweenRunner::Of(engine).KillAll();
    TweenRunner::Of(engine).CompleteAll();
    engine.Frames(60);
    EXPECT_EQ(counter.steps, 2);
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(PressFixture, FollowsTheTimeScaleUnlessToldNotTo) {
    engine.time.timeScale = 0;
    engine.Frames(60);
    EXPECT_NEAR(y(), 0.0f, 1e-6f);
    // The switch works in mid-play, and the 60 frozen frames are not made up: 30 frames give half
    // a step.
    animation.ignoreTimeScale = true;
    engine.Frames(30);
    EXPECT_NEAR(y(), 1.0f, 1e-3f);
}

TEST_F(PressFixture, ListenersThatAreGoneAreSkippedAndADestroyedAnimationStops) {
    hw::GameObject& other = engine.CreateObject("listener");
    auto& gone = other.AddComponent<StepCounter>();
    animation.AddStepListener(gone, &StepCounter::Count);
    engine.Destroy(&other);
    engine.Frames(60);
    EXPECT_EQ(counter.steps, 1);
    // Only the component goes, so the counter on the same object can still be read. Two more steps
    // would have ended in the next 120 frames.
    engine.Destroy(&animation);
    engine.Frames(120);
    EXPECT_EQ(counter.steps, 1);
}

TEST(TweenAnimation, RotateStepsTurnFullCirclesAndScaleStepsScale) {
    hw::Engine engine;
    hw::GameObject& fan = engine.CreateObject("fan");
    auto& animation = fan.AddComponent<TweenAnimation>();
    // Frame 90 is halfway from 180 to 360 degrees, so 270. Frame 150 is halfway through the scale
    // from 1 to 2, so 1.5.
    animation.steps = {{TweenAnimationStep::Kind::Rotate, {0, 0, 180}, 1.0f, Ease::Linear},
                       {TweenAnimationStep::Kind::Rotate, {0, 0, 360}, 1.0f, Ease::Linear},
                       {TweenAnimationStep::Kind::Scale, {2, 2, 2}, 1.0f, Ease::Linear}};
    animation.loop = false;
    engine.Frames(90);
    EXPECT_NEAR(fan.transform().localEulerAngles().z, 270.0f, 0.05f);  // three quarters, the long way
    engine.Frames(60);
    EXPECT_NEAR(fan.transform().localScale.x, 1.5f, 1e-3f);
    // The list ends at frame 180; the 30 frames beyond it show that the last value holds.
    engine.Frames(60);
    EXPECT_NEAR(fan.transform().localScale.x, 2.0f, 1e-6f);
    EXPECT_FALSE(animation.isPlaying());
}

TEST(TweenAnimation, StepsOfNoLengthDoNotHangTheFrame) {
    hw::Engine engine;
    hw::GameObject& o = engine.CreateObject("o");
    auto& animation = o.AddComponent<TweenAnimation>();
    auto& counter = o.AddComponent<StepCounter>();
    // Looping is left on, so a step that uses up no time could repeat for ever inside one frame.
    // How many times it runs is left open; it must only be at least once.
    animation.steps = {{TweenAnimationStep::Kind::Move, {1, 0, 0}, 0.0f, Ease::Linear}};
    animation.AddStepListener(counter, &StepCounter::Count);
    engine.Frame();
    EXPECT_GT(counter.steps, 0);
    EXPECT_EQ(o.transform().localPosition.x, 1.0f);
}

}  // namespace
}  // namespace highwire
