/*
 * Checks with the least possible setup that a car on a box collider moves forward under throttle.
 * It settles for 60 frames, then must cover more than 50 m in 300.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace highwire {
namespace {

TEST(VehicleSmoke, DrivesForward) {
    hw::Engine engine;
    auto& ground = engine.CreateObject("Ground");
    auto& box = ground.AddComponent<hw::BoxCollider>();
    box.size = {400, 1, 400};
    // The box is 1 m thick, so lowering its centre by half puts the driving surface at y = 0.
    box.center = {0, -0.5f, 0};
    auto& car = engine.CreateObject("Car");
    car.transform().localPosition = {0, 0.5f, 0};
    auto& vc = car.AddComponent<VehicleController>();
    engine.Frames(60);
    const float z0 = car.transform().position().z;
    vc.input.throttle = 1;
    engine.Frames(300);
    std::printf("z %f -> %f  speed %f y %f grounded %d\n", z0, car.transform().position().z,
                vc.ForwardSpeed(), car.transform().position().y, vc.GroundedWheels());
    EXPECT_GT(car.transform().position().z, z0 + 50);
}

}  // namespace
}  // namespace highwire
