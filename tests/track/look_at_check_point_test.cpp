/*
 * Checks that an object with LookAtCheckPoint turns towards LookObj when it starts, stays upright,
 * and is left alone afterwards or when no target is set.
 */
#include "track/look_at_check_point.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace highwire {
namespace {

TEST(LookAtCheckPoint, TurnsOnceToFaceItsTargetWithWorldUp) {
    hw::Engine engine;
    auto& target = engine.CreateObject("Checkpoint");
    target.transform().localPosition = {10, 0, 10};
    auto& arrow = engine.CreateObject("Arrow");
    arrow.transform().localPosition = {0, 0, 0};
    arrow.AddComponent<LookAtCheckPoint>().LookObj = &target;
    engine.Frame();
    // The target lies along (1, 0, 1), which normalised gives 0.7071 on both axes.
    const glm::vec3 f = arrow.transform().forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(arrow.transform().up().y, 1.0f, 1e-4f);

    // Following the target would now turn forward.x to -1; it has to stay at 0.7071.
    target.transform().localPosition = {-10, 0, 0};
    engine.Frames(3);
    EXPECT_NEAR(arrow.transform().forward().x, std::sqrt(0.5f), 1e-4f) << "only at start";
}

TEST(LookAtCheckPoint, WithoutATargetTheObjectKeepsItsRotation) {
    hw::Engine engine;
    auto& arrow = engine.CreateObject("Arrow");
    arrow.transform().localRotation = hw::EulerDegrees({0, 25, 0});
    arrow.AddComponent<LookAtCheckPoint>();
    engine.Frame();
    EXPECT_NEAR(arrow.transform().eulerAngles().y, 25.0f, 1e-3f);
}

}  // namespace
}  // namespace highwire
