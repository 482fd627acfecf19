#include "track/hurdle_hydrolic.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/tween/tween_animation.h"

namespace highwire {
namespace {

TEST(HurdleHydrolic, EverySecondStepTogglesTheObstacleStartingWithHiding) {
    hw::Engine engine;
    auto& press = engine.CreateObject("Press");
    auto& hurdle = press.AddComponent<HurdleHydrolic>();
    // Shown after each of the first eight step calls.
    const bool shown[] = {true, false, false, true, true, false, false, true};
    for (int call = 0; call < 8; ++call) {
        hurdle.com();
        EXPECT_EQ(press.activeSelf(), shown[call]) << "after step call " << call + 1;
        EXPECT_EQ(hurdle.i, call + 1);
    }
}

// The press's own looping motion drives the rule: it keeps its rhythm while hidden, so it comes back.
TEST(HurdleHydrolic, ALoopingPressVanishesAfterItsSecondStepAndReturnsAfterItsFourth) {
    hw::Engine engine;
    auto& press = engine.CreateObject("Press");
    auto& motion = press.AddComponent<TweenAnimation>();
    motion.steps = {{TweenAnimationStep::Kind::Move, {0, 3, 0}, 0.5f, Ease::Linear},
                    {TweenAnimationStep::Kind::Move, {0, 0, 0}, 0.5f, Ease::Linear}};
    auto& hurdle = press.AddComponent<HurdleHydrolic>();
    motion.AddStepListener(hurdle, &HurdleHydrolic::com);

    struct Check {
        int frame;  // at 60 frames per second; a step ends every 30 frames
        bool shown;
    };
    int at = 0;
    for (const Check c : {Check{29, true}, Check{31, true}, Check{59, true}, Check{61, false},
                          Check{119, false}, Check{121, true}, Check{181, false}, Check{241, true}}) {
        engine.Frames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(press.activeSelf(), c.shown) << "frame " << c.frame;
    }
}

}  // namespace
}  // namespace highwire
