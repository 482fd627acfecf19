/*
 * Runs a table of single changes against a Root, Mid, Leaf tree. Each case builds a fresh engine,
 * takes the leaf's chain, applies its change and compares what Same answers with the expected
 * value; no frame has to run in between.
 */
#include "engine/local_pose_chain.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine.h"

namespace {

// A chain taken is the same until the object or any ancestor moves, turns, scales or changes parent.
TEST(LocalPoseChain, AnyChangeAlongTheChainIsSeenAndNothingElseIs) {
    struct Case {
        const char* name;
        std::function<void(hw::GameObject& root, hw::GameObject& mid, hw::GameObject& leaf)> change;
        bool same;
    };
    const std::vector<Case> cases = {
        {"nothing", [](auto&, auto&, auto&) {}, true},
        {"the same values written again",
         [](auto&, hw::GameObject& mid, auto&) {
             // Mid already has this position, so a write alone must not count as a change.
             mid.transform().localPosition = {0, 2, 0};
         },
         true},
        {"the root moved", [](hw::GameObject& root, auto&, auto&) { root.transform().localPosition.x += 1; },
         false},
        {"the middle turned",
         [](auto&, hw::GameObject& mid, auto&) {
             mid.transform().localRotation = hw::EulerDegrees({0, 1, 0});
         },
         false},
        {"the leaf scaled", [](auto&, auto&, hw::GameObject& leaf) { leaf.transform().localScale.z = 2; },
         false},
        {"a zero became minus zero",
         [](hw::GameObject& root, auto&, auto&) { root.transform().localPosition.z = -0.0f; }, false},
        {"the leaf moved to the root",
         [](hw::GameObject& root, auto&, hw::GameObject& leaf) { leaf.SetParent(&root, false); }, false},
    };
    for (const auto& c : cases) {
        hw::Engine engine;
        auto& root = engine.CreateObject("Root");
        auto& mid = root.AddChild("Mid");
        mid.transform().localPosition = {0, 2, 0};
        auto& leaf = mid.AddChild("Leaf");
        hw::LocalPoseChain chain;
        EXPECT_FALSE(chain.Same(leaf)) << "nothing taken yet";
        chain.Take(leaf);
        c.change(root, mid, leaf);
        // Minus zero equals zero under ==, so expecting false for that case calls for a stricter
        // comparison. In the last case SetParent gets false and leaves the leaf's local values
        // alone, so only its ancestry differs.
        EXPECT_EQ(chain.Same(leaf), c.same) << c.name;
    }
}

}  // namespace
