/*
 * Samples position clips directly, then drives an Animator through the chain Idle, Fly, Done by
 * running engine frames. Idle leaves on a trigger and Fly leaves when its clip ends, so the tests
 * steer it with SetTrigger and a number of frames. Frames stand for time here: 30 of them count as
 * half a second.
 */
#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace hw {
namespace {

// Two keys, the origin at time 0 and the target at the given length, so half the length gives half
// the target.
AnimationClip Line(float length, glm::vec3 to, bool loop = false) {
    AnimationClip clip;
    clip.keys = {{0.0f, {0, 0, 0}}, {length, to}};
    clip.loop = loop;
    return clip;
}

TEST(AnimationClip, SamplesBetweenKeysWrapsWhenLoopingAndHoldsItsEndOtherwise) {
    struct Case {
        bool loop;
        float t;
        float x;
    };
    // The 2 s line to x = 20 moves 10 per second, so 1.5 s gives 15. Looping, 2.5 s wraps to 0.5 s
    // and gives 5. Without a loop, 3 s holds 20 and a negative time holds the start.
    for (const Case c : {Case{false, 0.5f, 5}, Case{false, 1.5f, 15}, Case{false, 3.0f, 20},
                         Case{true, 2.5f, 5}, Case{true, 2.25f, 2.5f}, Case{false, -1.0f, 0}}) {
        EXPECT_NEAR(Line(2.0f, {20, 0, 0}, c.loop).Sample(c.t).position.x, c.x * 1.0f, 1e-4f)
            << "loop " << c.loop << " t " << c.t;
    }
}

TEST(AnimationClip, ASmoothFlightPassesThroughEveryKey) {
    AnimationClip clip;
    clip.smooth = true;
    clip.keys = {{0, {0, 0, 0}}, {1, {10, 5, 0}}, {2, {20, 0, 10}}, {3, {0, 0, 30}}};
    for (const auto& k : clip.keys)
        EXPECT_NEAR(glm::distance(clip.Sample(k.time).position, k.position), 0.0f, 1e-4f);
}

// The member order matters: cam and animator are references obtained through engine, so engine has
// to be constructed first.
struct CameraFlight : ::testing::Test {
    Engine engine;
    GameObject& cam = engine.CreateObject("Cam");
    Animator& animator = cam.AddComponent<Animator>();
    CameraFlight() {
        // A clip with a single key is a fixed pose.
        AnimationClip hold;
        hold.keys = {{0, {1, 2, 3}}};
        animator.states = {
            {"Idle", hold, {{AnimatorTransition::When::Trigger, "StartAnimation", 0, "Fly"}}},
            {"Fly", Line(1.0f, {0, 0, 60}), {{AnimatorTransition::When::ClipEnd, "", 0, "Done"}}},
            {"Done", hold, {}}};
    }
};

TEST_F(CameraFlight, HoldsTheEntryPoseUntilTheTriggerThenPlaysAndLeavesAtTheClipsEnd) {
    engine.Frames(30);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(cam.transform().localPosition, glm::vec3(1, 2, 3));
    animator.SetTrigger("StartAnimation");
    engine.Frames(30);
    EXPECT_EQ(animator.currentState(), "Fly");
    // Half of the 1 s flight to z = 60 is 30. The flight covers 1 unit a frame, so the tolerance
    // allows for a frame of delay at the transition.
    EXPECT_NEAR(cam.transform().localPosition.z, 30.0f, 1.5f);
    EXPECT_FALSE(animator.IsTriggerSet("StartAnimation")) << "a trigger is used up by its transition";
    // 70 frames since the trigger are about 1.17 s, past the end of the 1 s clip.
    engine.Frames(40);
    EXPECT_EQ(animator.currentState(), "Done");
}

TEST_F(CameraFlight, ATriggerSetWhileInactiveWaitsForTheNextUpdate) {
    cam.SetActive(false);
    animator.SetTrigger("StartAnimation");
    engine.Frames(10);
    // The inactive object's animator does not update, yet the trigger stays stored for later.
    EXPECT_EQ(animator.currentState(), "Idle");
    cam.SetActive(true);
    engine.Frames(2);
    EXPECT_EQ(animator.currentState(), "Fly");
}

TEST_F(CameraFlight, RunsOnScaledTimeUnlessTold) {
    animator.SetTrigger("StartAnimation");
    engine.time.timeScale = 0;
    engine.Frames(30);
    EXPECT_NEAR(animator.stateTime(), 0.0f, 1e-6f);
    animator.useUnscaledTime = true;
    // Scaled time added nothing, so these 30 unscaled frames account for the whole 0.5 s.
    engine.Frames(30);
    EXPECT_NEAR(animator.stateTime(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace hw
