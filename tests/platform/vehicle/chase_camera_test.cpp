/*
 * Checks where ChaseCamera puts the view and how wide it opens while the player's car stands,
 * drives, boosts or is replaced. The camera is never handed its car: it finds the object tagged
 * Player, reads its motion and writes its own transform and the field of view of the Camera beside
 * it. Each test builds its own scene, changes the chase settings or the car, and lets frames pass
 * before measuring. The car faces along positive z, so behind it means a smaller z.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/platform/vehicle/test_track.h"

namespace highwire {
namespace {

// The references are bound in the order they are declared, so the camera can be added to the
// object the chase component already sits on. Tagging the car afterwards is early enough, as no
// frame has run.
struct CameraFixture {
    hw::Engine engine;
    hw::GameObject& car;
    ChaseCamera& chase;
    hw::Camera& camera;
    CameraFixture()
        : car(engine.CreateObject("Car")),
          chase(engine.CreateObject("MainCamera").AddComponent<ChaseCamera>()),
          camera(chase.gameObject().AddComponent<hw::Camera>()) {
        testing::AddPad(engine, 800);
        car.SetTag("Player");
        // Starts far back on the pad to leave a long run ahead.
        car.transform().localPosition = {0, 0.6f, -300};
        car.AddComponent<VehicleController>();
    }
    glm::vec3 camPos() { return chase.transform().position(); }
};

TEST(ChaseCamera, FollowsThePlayerFromBehindAndLooksAtIt) {
    CameraFixture f;
    f.engine.Frames(30);
    const glm::vec3 car = f.car.transform().position();
    EXPECT_NEAR(f.camPos().z, car.z - f.chase.distance, 0.3f);
    EXPECT_NEAR(f.camPos().y, car.y + f.chase.height, 0.3f);
    // 0.95 allows about 18 degrees between the view and the straight line to the car.
    EXPECT_GT(glm::dot(f.chase.transform().forward(), glm::normalize(car - f.camPos())), 0.95f);
    // Driving off, the camera trails and catches up smoothly.
    f.car.GetComponent<VehicleController>()->input.throttle = 1;
    float largestJump = 0;
    glm::vec3 last = f.camPos();
    for (int i = 0; i < 300; ++i) {
        f.engine.Frame();
        // The largest move in one frame shows up a snap that the final position would hide.
        largestJump = std::max(largestJump, glm::distance(f.camPos(), last));
        last = f.camPos();
    }
    const float gap = glm::distance(f.camPos(), f.car.transform().position());
    EXPECT_GT(gap, f.chase.distance * 0.8f);
    EXPECT_LT(gap, f.chase.distance * 2.0f);
    EXPECT_LT(largestJump, 1.0f);  // no snapping at 30 m/s (0.5 m a frame)
}

TEST(ChaseCamera, FieldOfViewWidensWithSpeedUpToTheMaximum) {
    // Two limits, so that a fixed maximum can't pass.
    for (float maxFov : {70.0f, 120.0f}) {
        CameraFixture f;
        f.chase.MaxFieldOfView = maxFov;
        f.engine.Frames(90);
        EXPECT_NEAR(f.camera.fieldOfView, f.chase.minFieldOfView, 0.5f);
        auto& rb = *f.car.GetComponent<hw::Rigidbody>();
        for (int i = 0; i < 600; ++i) {
            // Set again each frame so that drag can't slow the car, and 5 above full speed so that
            // the widening is at its limit.
            rb.SetVelocity({0, 0, f.chase.fullSpeed + 5});
            f.engine.Frame();
        }
        EXPECT_NEAR(f.camera.fieldOfView, maxFov, 1.0f) << maxFov;
        // The view may come near the maximum but not swing past it on the way.
        EXPECT_LE(f.camera.fieldOfView, maxFov + 1e-3f);
        f.chase.Mode = CameraMode::Top;
        f.engine.Frames(120);
        EXPECT_NEAR(f.camera.fieldOfView, f.chase.minFieldOfView, 1.0f);  // the widening is the chase view's
    }
}

// A boost widens the view at once on top of the speed's widening, and the view closes again after it.
TEST(ChaseCamera, NitroKicksTheViewWideWhileItBurns) {
    CameraFixture f;
    auto& vc = *f.car.GetComponent<VehicleController>();
    f.engine.Frames(90);
    // Measured after the view has settled, as the mark for both the kick and the return.
    const float still = f.camera.fieldOfView;
    vc.input.throttle = 1.0f;
    vc.input.nitro = 1.0f;
    f.engine.Frames(12);  // 0.2 s
    // Without a burning boost the next check would say nothing about the kick.
    ASSERT_TRUE(vc.NitroActive());
    // In 0.2 s the car has gained little speed, so most of the widening must come from the boost.
    EXPECT_GT(f.camera.fieldOfView, still + f.chase.nitroKick * 0.7f) << "a jolt, not a slow widening";
    vc.input = VehicleInput{};
    f.engine.Frames(240);
    auto& rb = *f.car.GetComponent<hw::Rigidbody>();
    // The boost left the car rolling, and its speed alone would keep the view wide, so it is
    // stopped before the last wait.
    rb.SetVelocity(glm::vec3(0.0f));
    f.engine.Frames(240);
    EXPECT_NEAR(f.camera.fieldOfView, still, 1.0f);
}

TEST(ChaseCamera, ModesPlaceTheViewBehindBesideTheWheelAndAbove) {
    CameraFixture f;
    f.engine.Frames(10);
    // Taken once for all three modes, as the car gets no input and stays put.
    const glm::vec3 car = f.car.transform().position();
    f.chase.Mode = CameraMode::Wheel;
    // A single frame has to do: a change of mode cuts to the new place instead of easing there.
    f.engine.Frame();
    EXPECT_LT(f.camPos().y - car.y, 1.0f);
    EXPECT_LT(std::abs(f.camPos().z - car.z), 2.0f);
    EXPECT_GT(f.chase.transform().forward().z, 0.9f);  // looking ahead along the car
    f.chase.Mode = CameraMode::Top;
    f.engine.Frame();
    EXPECT_GT(f.camPos().y - car.y, 10.0f);
    // Looking down by more than 53 degrees.
    EXPECT_LT(f.chase.transform().forward().y, -0.8f);
    f.chase.Mode = CameraMode::ThirdPerson;
    f.engine.Frame();
    EXPECT_NEAR(f.camPos().z, car.z - f.chase.distance, 0.3f);
}

TEST(ChaseCamera, NeverSinksThroughTheTrack) {
    CameraFixture f;
    // A hill behind the car: the wanted spot lies inside it.
    auto& hill = f.engine.CreateObject("Hill");
    // The box spans z -308 to -304 and rises to y 3, with its near face 4 units behind the car's
    // centre.
    hill.transform().localPosition = {0, 0, -306};
    hill.AddComponent<hw::BoxCollider>().size = {20, 6, 4};
    f.engine.Frames(30);
    hw::RaycastHit hit;
    auto& world = hw::PhysicsWorld::Of(f.engine);
    const glm::vec3 from = f.car.transform().position() + glm::vec3(0, 1, 0);
    // No hit along the whole way means that the camera stayed on the car's side of the hill, not
    // inside or beyond it.
    EXPECT_FALSE(world.Raycast(from, f.camPos() - from, glm::distance(f.camPos(), from), hit))
        << "the view to the car is clear";
    EXPECT_GT(f.camPos().y, -0.01f);
}

TEST(ChaseCamera, OrbitSwingsAroundTheCarAndDriftsBack) {
    CameraFixture f;
    f.engine.Frames(20);
    // A quarter turn takes the camera from behind the car to its side, so the distance shows up in
    // x. Either side passes, as the check takes the absolute value.
    f.chase.Orbit({90, 0});
    f.engine.Frames(50);  // the view eases round, then holds a moment
    const glm::vec3 car = f.car.transform().position();
    EXPECT_GT(std::abs(f.camPos().x - car.x), f.chase.distance * 0.5f);
    // Six seconds without another call to Orbit, enough for the hold and the way back.
    f.engine.Frames(60 * 6);
    EXPECT_NEAR(f.chase.orbit().x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.camPos().z, car.z - f.chase.distance, 0.5f);
}

TEST(ChaseCamera, FollowsARespawnedPlayer) {
    CameraFixture f;
    f.engine.Frames(10);
    // The old car is still there until the end of the next frame, so for that time two objects
    // carry the tag.
    f.engine.Destroy(&f.car);
    auto& next = f.engine.CreateObject("Car2");
    next.SetTag("Player");
    next.transform().localPosition = {100, 0.6f, 0};
    next.AddComponent<VehicleController>();
    f.engine.Frames(3);
    // The new car is 100 units to the side and only three frames have passed, so the camera must
    // jump to it; easing over would leave it far short.
    EXPECT_NEAR(f.camPos().x, 100.0f, 0.5f);
}

}  // namespace
}  // namespace highwire
