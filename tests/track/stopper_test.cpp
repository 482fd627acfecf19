/*
 * Checks that a trigger deactivates the barrier object at once and that 2 s of scaled time,
 * stepped in frames of 1/60 s, bring it back.
 */
#include "track/stopper.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace highwire {
namespace {

TEST(Stopper, TriggeringHidesTheBarrierAtOnceAndItIsBackTwoSecondsLater) {
    hw::Engine engine;
    auto& barrier = engine.CreateObject("Barrier");
    auto& stopper = barrier.AddComponent<Stopper>();
    engine.Frames(5);
    stopper.Functriger();
    EXPECT_FALSE(barrier.activeSelf());
    engine.Frames(119);
    EXPECT_FALSE(barrier.activeSelf()) << "1.98 s after the trigger";
    engine.Frames(1);
    EXPECT_TRUE(barrier.activeSelf()) << "2 s after the trigger";
}

// The time scale changes after the trigger, so the delay has to add up scaled time as the frames
// pass: 200 frames give 200 / 60 * 0.5 = 1.67 s and 240 give 2 s.
TEST(Stopper, TheReturnCountsScaledTime) {
    hw::Engine engine;
    auto& barrier = engine.CreateObject("Barrier");
    auto& stopper = barrier.AddComponent<Stopper>();
    stopper.Functriger();
    engine.time.timeScale = 0.5f;
    engine.Frames(200);
    EXPECT_FALSE(barrier.activeSelf()) << "1.67 s of scaled time";
    engine.Frames(40);
    EXPECT_TRUE(barrier.activeSelf());
}

// The first return is due at frame 120. The second trigger at frame 150 makes the next one due at
// 270, hence hidden at 210 and back at 270.
TEST(Stopper, EachTriggerBringsTheBarrierBackOnItsOwnDelay) {
    hw::Engine engine;
    auto& barrier = engine.CreateObject("Barrier");
    auto& stopper = barrier.AddComponent<Stopper>();
    stopper.Functriger();
    engine.Frames(150);
    ASSERT_TRUE(barrier.activeSelf());
    stopper.Functriger();
    engine.Frames(60);
    EXPECT_FALSE(barrier.activeSelf());
    engine.Frames(60);
    EXPECT_TRUE(barrier.activeSelf());
}

}  // namespace
}  // namespace highwire
