/*
 * Runs three delay components through one shared scene in which a two-step tween calls com() at
 * the end of each step. An even-numbered call pauses the tween for Delay seconds and an
 * odd-numbered one lets it go on. The signal variants also turn a light green at the pause and red
 * 3 s before the movement resumes, and AnimationDelay2 makes the hammer strike 3 s after it
 * resumes. Times are counted in frames of 1/60 s, so the first pause falls on frame 120.
 */
#include "ui/animation_delay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "platform/tween/tween_animation.h"
#include "track/vibrate_hammer.h"

namespace highwire {
namespace {

constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kOff{0.2f, 0.2f, 0.2f, 1};

// A hammer arm swinging out and back (1 s each), its delay component bound to the step event, a
// signal light whose material is shared with another light, and the hammer's zone with the
// player's car parked inside.
template <class Delay>
struct DelayScene {
    // Members are built in the order they are declared, so the engine has to stay ahead of the
    // references that are created from it.
    hw::Engine engine;
    std::shared_ptr<hw::Device> device = std::make_shared<hw::Device>();
    hw::MaterialPtr shared = hw::MakeMaterial(kOff);
    hw::GameObject& arm = engine.CreateObject("HammerArm");
    TweenAnimation& animation = arm.AddComponent<TweenAnimation>();
    Delay& delay = arm.AddComponent<Delay>();
    hw::MeshRenderer& light = engine.CreateObject("Light").AddComponent<hw::MeshRenderer>(shared);
    hw::MeshRenderer& otherLight = engine.CreateObject("OtherLight").AddComponent<hw::MeshRenderer>(shared);
    hw::GameObject& zone = engine.CreateObject("HammerZone");
    VibrateHammer& hammer = zone.AddComponent<VibrateHammer>();

    explicit DelayScene(float delaySeconds) {
        engine.SetService(device);
        animation.steps = {{TweenAnimationStep::Kind::Rotate, {0, 0, 60}, 1.0f, Ease::Linear},
                           {TweenAnimationStep::Kind::Rotate, {0, 0, 0}, 1.0f, Ease::Linear}};
        // This binding is what drives the component: the tests run frames, and the ends of the
        // steps call com().
        animation.AddStepListener(delay, &AnimationDelayBase::com);
        delay.Delay = delaySeconds;
        // The branches are resolved at compile time because mat and hammer are set just on the
        // types that use them; a plain if would have to compile them for AnimationDelay too.
        if constexpr (std::is_base_of_v<AnimationDelaySignal, Delay>) delay.mat = &light;
        if constexpr (std::is_same_v<Delay, AnimationDelay2>) delay.hammer = &hammer;
        auto& trigger = zone.AddComponent<hw::BoxCollider>();
        trigger.size = {6, 6, 6};
        trigger.isTrigger = true;
        hw::GameObject& car = engine.CreateObject("car");
        car.SetTag("Player");
        car.AddComponent<hw::BoxCollider>();
        auto& body = car.AddComponent<hw::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
    }
    glm::vec4 lightColor() const { return light.material->color; }
    // Reads the step count through the inspector output, where it is listed as "i".
    int counted() const {
        hw::Inspector in;
        delay.Inspect(in);
        return in.fields["i"].template get<int>();
    }
};

// What a family member does over one pause of 5 s, seen at the end of the frames that matter.
struct Timeline {
    bool pausedAtSecondStep = false;
    glm::vec4 lightAtPause{0}, lightAt2s{0};
    bool playingAt5s = false;
    int vibrationsBefore8s = 0, vibrationsAt8s = 0;
};

// Plays the scene up to frame 600 and samples it on the way: pause at 120, light at 240,
// resumption at 420, strike at 600. Measured from the pause these are 0, 2, 5 and 8 s.
template <class Delay>
Timeline RunPause() {
    DelayScene<Delay> s(5);
    Timeline t;
    s.engine.Frames(60);  // the first step passes
    EXPECT_TRUE(s.animation.isPlaying());
    s.engine.Frames(60);  // the second step pauses
    t.pausedAtSecondStep = !s.animation.isPlaying();
    t.lightAtPause = s.lightColor();
    s.engine.Frames(120);
    t.lightAt2s = s.lightColor();
    s.engine.Frames(180);
    t.playingAt5s = s.animation.isPlaying();
    // Stops one frame short of 8 s, so the next single frame shows that the vibration comes
    // neither early nor late.
    s.engine.Frames(179);
    t.vibrationsBefore8s = s.device->vibrations();
    s.engine.Frame();
    t.vibrationsAt8s = s.device->vibrations();
    // Both lights were created with the same material, so a colour written to the shared one would
    // show up here.
    EXPECT_EQ(s.otherLight.material->color, kOff);  // a light of its own
    return t;
}

TEST(AnimationDelay, EachFamilyMemberPausesOnEverySecondStepAndAddsItsSignals) {
    struct Case {
        const char* name;
        // A plain function pointer lets the three template instantiations share one table.
        Timeline (*run)();
        glm::vec4 lightAtPause, lightAt2s;
        int vibrations;
    };
    for (const Case& c : {Case{"AnimationDelay", &RunPause<AnimationDelay>, kOff, kOff, 0},
                          Case{"AnimationDelay1", &RunPause<AnimationDelay1>, kGreen, kRed, 0},
                          Case{"AnimationDelay2", &RunPause<AnimationDelay2>, kGreen, kRed, 1}}) {
        SCOPED_TRACE(c.name);
        const Timeline t = c.run();
        EXPECT_TRUE(t.pausedAtSecondStep);
        EXPECT_EQ(t.lightAtPause, c.lightAtPause);
        EXPECT_EQ(t.lightAt2s, c.lightAt2s);
        EXPECT_TRUE(t.playingAt5s);
        EXPECT_EQ(t.vibrationsBefore8s, 0);
        EXPECT_EQ(t.vibrationsAt8s, c.vibrations);
    }
}

// With a delay of 5 s the red phase starts at 5 - 3 = 2 s: still green 119 frames into the pause,
// red at 120. The movement is still paused at 299 frames and runs again at 300.
TEST(AnimationDelay, TheLightTurnsRedTwoSecondsIntoAFiveSecondPauseAndTheMovementResumesAtFive) {
    DelayScene<AnimationDelay1> s(5);
    s.engine.Frames(120 + 119);
    EXPECT_EQ(s.lightColor(), kGreen);
    s.engine.Frame();
    EXPECT_EQ(s.lightColor(), kRed);
    s.engine.Frames(179);
    EXPECT_FALSE(s.animation.isPlaying());
    s.engine.Frame();
    EXPECT_TRUE(s.animation.isPlaying());
}

TEST(AnimationDelay, StepCallsDuringAPauseAreIgnoredAndNotCounted) {
    DelayScene<AnimationDelay> s(5);
    s.engine.Frames(120);
    ASSERT_FALSE(s.animation.isPlaying());
    EXPECT_EQ(s.counted(), 2);
    // If these calls counted, the total would reach 5 and the odd and even steps would swap roles
    // after the pause.
    for (int k = 0; k < 3; ++k) s.delay.com();
    EXPECT_EQ(s.counted(), 2);
    s.engine.Frames(300);  // resumed
    s.engine.Frames(60);   // the third step passes
    EXPECT_TRUE(s.animation.isPlaying());
    s.engine.Frames(60);  // the fourth pauses again
    EXPECT_FALSE(s.animation.isPlaying());
    EXPECT_EQ(s.counted(), 4);
}

// The wait before red would be 3 - 3 = 0 s or 2 - 3 = -1 s. Both end at once, so green lasts for
// the frame of the pause and red follows in the next.
TEST(AnimationDelay, ADelayOfThreeSecondsOrLessLeavesNoGreenPhase) {
    for (float delay : {3.0f, 2.0f}) {
        SCOPED_TRACE(delay);
        DelayScene<AnimationDelay1> s(delay);
        s.engine.Frames(120);
        EXPECT_EQ(s.lightColor(), kGreen);  // set in the frame of the pause, after its delayed calls
        s.engine.Frame();
        EXPECT_EQ(s.lightColor(), kRed);
    }
}

TEST(AnimationDelay, TheHammerStrikesOnlyWithTheCarInItsZone) {
    DelayScene<AnimationDelay2> s(5);
    s.engine.FindWithTag("Player")->transform().localPosition = {30, 0, 0};
    // Frame 600 is when the strike is due (120 to the pause, 300 paused, 180 after it); five more
    // frames rule out a late one.
    s.engine.Frames(120 + 300 + 180 + 5);
    EXPECT_EQ(s.device->vibrations(), 0);
    EXPECT_FALSE(s.hammer.vibratecheck);
}

}  // namespace
}  // namespace highwire
