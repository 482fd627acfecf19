/*
 * Drops a box from y 5 onto a slab that has a collider but no rigidbody, and checks where it rests
 * after 180 frames.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hw {
namespace {

TEST(PhysicsSmoke, BoxFallsOntoGround) {
    Engine engine;
    auto& ground = engine.CreateObject("Ground");
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    auto& box = engine.CreateObject("Box");
    box.transform().localPosition = {0, 5, 0};
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    engine.Frames(180);
    // The slab's top is at 0.5; half the box's height adds the other 0.5.
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace hw
