/*
 * Feeds touch events to Input and checks the phase and movement of each finger frame by frame.
 * Events are queued first and show in touches() after the next BeginFrame, which also moves on the
 * phases of fingers without new events.
 */
#include <gtest/gtest.h>

#include "engine/input.h"

namespace hw {
namespace {

TEST(InputTouches, AFingerBeginsMovesRestsAndEndsFrameByFrame) {
    Input input;
    input.QueueTouchDown(3, {10, 10});
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0, 0));

    // Two moves within one frame merge into one: from (10, 10) to (15, 8) is (5, -2).
    input.QueueTouchMove(3, {12, 10});
    input.QueueTouchMove(3, {15, 8});
    input.BeginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(5, -2))
        << "the whole movement since the last frame";

    input.BeginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0, 0));

    input.QueueTouchUp(3, {15, 8});
    input.BeginFrame();
    // A lifted finger stays listed for one frame as Ended, so game code can react to it, and is
    // gone a frame later.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTouches, FingersAreTrackedSeparatelyAndAStrayLiftIsIgnored) {
    Input input;
    // Finger 9 never went down, so its lift adds no touch and the count below stays at 2.
    input.QueueTouchUp(9, {0, 0});
    input.QueueTouchDown(1, {0, 0});
    input.QueueTouchDown(2, {100, 0});
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 2);
    input.QueueTouchMove(2, {110, 0});
    input.BeginFrame();
    // Finger 1 comes first, as it went down first, and the other finger's move leaves it
    // untouched.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[1].deltaPosition, glm::vec2(10, 0));
}

}  // namespace
}  // namespace hw
