/*
 * Checks that the component overwrites the animator's integer ran0 with a draw from 0 to 5, and
 * that the animator then enters the state tied to that value. Both tests preset -1, which lies
 * outside the range, so a draw that never took place cannot pass.
 */
#include "track/super_hero.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/animator.h"
#include "engine/engine.h"

namespace highwire {
namespace {

TEST(SuperHero, StartsEachFigureOnOneOfSixAnimationsNeverASeventh) {
    hw::Engine engine(hw::EngineConfig{true, 1.0f / 60, 3, 42});
    std::vector<hw::Animator*> animators;
    for (int i = 0; i < 300; ++i) {
        auto& figure = engine.CreateObject("Figure" + std::to_string(i));
        animators.push_back(&figure.AddComponent<hw::Animator>());
        animators.back()->SetInteger("ran0", -1);
        figure.AddComponent<SuperHero>();
    }
    engine.Frame();
    std::set<int> seen;
    for (auto* a : animators) {
        const int v = a->GetInteger("ran0");
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    // With even draws, the chance that 300 figures miss one of the six values is about 6 *
    // (5/6)^300, near 1e-23, so a failure here points to the range and not to luck.
    EXPECT_EQ(seen.size(), 6u) << "every animation is drawn over 300 figures";
}

// The animation parameter picks the state the figure plays.
TEST(SuperHero, TheDrawnValueSelectsTheFiguresAnimationState) {
    hw::Engine engine(hw::EngineConfig{true, 1.0f / 60, 3, 7});
    auto& figure = engine.CreateObject("Figure");
    auto& animator = figure.AddComponent<hw::Animator>();
    animator.states.push_back({"Idle", {}, {}});
    // One transition out of Idle for each drawable value; the preset -1 matches none of them, so
    // Idle holds until the draw.
    for (int k = 0; k < 6; ++k) {
        animator.states[0].transitions.push_back(
            {hw::AnimatorTransition::When::IntEquals, "ran0", k, "Anim" + std::to_string(k)});
        animator.states.push_back({"Anim" + std::to_string(k), {}, {}});
    }
    animator.SetInteger("ran0", -1);
    figure.AddComponent<SuperHero>();
    engine.Frames(2);
    EXPECT_EQ(animator.currentState(), "Anim" + std::to_string(animator.GetInteger("ran0")));
}

}  // namespace
}  // namespace highwire
