/*
 * Drives a simulated car through whole manoeuvres and judges it by what can be measured from
 * outside: speed, position, tilt and wheels on the ground. A test lays a pad or road into the
 * fixture's engine, places a car, steps frames so that it settles, then sets inputs or a starting
 * velocity and steps on. Inputs keep their value until a test changes them, so one assignment acts
 * over many frames. The limits are tolerance bands around the expected motion, so retuning the car
 * can move a result out of its band.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/platform/vehicle/test_track.h"

namespace highwire {
namespace {

using testing::AddPad;
using testing::AddRoad;
using testing::RoadSample;

// Owns the engine and keeps raw pointers to one car. Car must run before the other helpers except
// Seconds, because they dereference those pointers unchecked, and a second call makes them follow
// the new car.
struct DriveFixture {
    hw::Engine engine;
    hw::GameObject* car = nullptr;
    VehicleController* vc = nullptr;

    VehicleController& Car(glm::vec3 at, float yawDegrees = 0.0f) {
        car = &engine.CreateObject("Car");
        car->transform().localPosition = at;
        car->transform().localRotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        vc = &car->AddComponent<VehicleController>();
        return *vc;
    }
    // Follows the controller's own body pointer, which must be set by then. The tests step at
    // least a few frames before their first call.
    hw::Rigidbody& body() { return *vc->body(); }
    glm::vec3 pos() { return car->transform().position(); }
    // This is the cosine of the tilt from vertical: 1 on level wheels, 0 on its side, -1 on its
    // roof. A limit of 0.97 therefore allows about 14 degrees.
    float upright() { return glm::dot(car->transform().up(), glm::vec3(0, 1, 0)); }
    // Converts at 60 frames per second, and the added half rounds to the nearest frame: 0.05 s
    // gives 3.5, cut to 3 frames.
    void Seconds(float s) { engine.Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// Straight road along +z at 20 m: run-up, a ramp of `rampDegrees`, a gap, a landing slope down, a run-out.
std::vector<RoadSample> JumpRoad(float rampDegrees, float gap) {
    std::vector<RoadSample> road;
    const float h = 20.0f;
    for (float z = -150; z < 0; z += 5) road.push_back({{0, h, z}});
    // With 12 degrees the slope is about 0.213, so the ramp climbs 4.25 m over its 20 m and its
    // lip lies at 24.25 m.
    const float slope = std::tan(glm::radians(rampDegrees));
    for (float z = 0; z <= 20.01f; z += 2) road.push_back({{0, h + z * slope, z}});
    // Must come before any landing point is added, since it marks the last ramp point, at z = 20,
    // as the edge of the gap.
    road.back().gapAfter = true;
    const float top = h + 20 * slope;
    // The landing starts 1 m below the lip and falls evenly to the 20 m base height over 30 m. For
    // 12 degrees that is from 23.25 m down to 20 m.
    const float landTop = top - 1.0f;
    const float land0 = 20 + gap;
    for (float z = land0; z <= land0 + 30.01f; z += 2)
        road.push_back({{0, landTop - (z - land0) * (landTop - h) / 30.0f, z}});
    for (float z = land0 + 35; z < land0 + 400; z += 5) road.push_back({{0, h, z}});
    return road;
}

TEST(VehicleDrive, AcceleratesTowardsItsTopSpeedOnTheFlat) {
    DriveFixture f;
    AddPad(f.engine, 900);
    auto& car = f.Car({0, 0.6f, -400});
    car.stats.topSpeed = 36;
    car.stats.acceleration = 9;
    f.Seconds(1);
    EXPECT_LT(std::abs(car.ForwardSpeed()), 0.05f);  // stands still without input
    car.input.throttle = 1;
    f.Seconds(2);
    const float after2 = car.ForwardSpeed();
    EXPECT_GT(after2, 12.0f);
    EXPECT_LT(after2, 20.0f);
    float fastest = 0;
    // Tracks the peak over 14 s instead of the final speed, so an overshoot past 103% of the top
    // speed (37.08 m/s) fails even if the car slows down again.
    for (int i = 0; i < 60 * 14; ++i) {
        f.engine.Frame();
        fastest = std::max(fastest, car.ForwardSpeed());
    }
    EXPECT_GT(fastest, 36 * 0.93f);
    EXPECT_LT(fastest, 36 * 1.03f);
    EXPECT_EQ(car.GroundedWheels(), 4);
    EXPECT_GT(f.upright(), 0.999f);
    EXPECT_LT(std::abs(f.pos().x), 0.05f);  // straight on
}

TEST(VehicleDrive, SteersBothWaysAndStaysUprightInATightTurn) {
    for (float steer : {1.0f, -1.0f}) {
        DriveFixture f;
        AddPad(f.engine, 600);
        auto& car = f.Car({0, 0.6f, -200});
        f.Seconds(0.5f);
        f.body().SetVelocity({0, 0, 28});
        car.input.throttle = 1;
        car.input.steer = steer;
        float minUp = 1;
        float turned = 0;
        glm::vec3 lastFwd = f.car->transform().forward();
        for (int i = 0; i < 60 * 6; ++i) {
            f.engine.Frame();
            minUp = std::min(minUp, f.upright());
            const glm::vec3 fwd = f.car->transform().forward();
            // Adds up the signed heading change of each frame, because a single comparison of
            // start and end could not show a turn beyond 180 degrees. The cross product's y is
            // positive when the heading swings from +z towards +x. The clamp keeps rounding just
            // past 1 from making asin return NaN.
            turned += glm::degrees(std::asin(std::clamp(glm::cross(lastFwd, fwd).y, -1.0f, 1.0f)));
            lastFwd = fwd;
        }
        // Right is +x when facing +z; a right turn turns the heading towards it.
        EXPECT_GT(steer * turned, 180.0f) << steer;
        EXPECT_GT(minUp, 0.97f) << steer;
        EXPECT_EQ(car.GroundedWheels(), 4) << steer;
        EXPECT_GT(car.ForwardSpeed(), 8.0f) << steer;
    }
}

TEST(VehicleDrive, StopEngineWithDragTwoRollsOnThenComesToRest) {
    DriveFixture f;
    AddPad(f.engine, 900);
    auto& car = f.Car({0, 0.6f, -400});
    car.input.throttle = 1;
    f.Seconds(5);
    const float speed = car.ForwardSpeed();
    ASSERT_GT(speed, 25.0f);
    const float z = f.pos().z;
    // The engine stops before the inputs are set again, so the throttle and nitro below must have
    // no effect. From over 25 m/s, half a second without drag would cover at least 12.5 m, so the
    // 5 m limit leaves room for the drag.
    car.StopEngine();
    f.body().drag = 2;
    car.input.throttle = 1;  // ignored from now on
    car.input.nitro = 1;
    f.Seconds(0.5f);
    EXPECT_GT(f.pos().z - z, 5.0f);  // rolls on
    EXPECT_FALSE(car.engineRunning());
    EXPECT_FALSE(car.NitroActive());
    f.Seconds(5);
    EXPECT_LT(glm::length(f.body().velocity()), 0.05f);
    const float restZ = f.pos().z;
    f.Seconds(2);
    EXPECT_NEAR(f.pos().z, restZ, 0.01f);
}

TEST(VehicleDrive, IgnoresDrivingWhileControlIsOff) {
    DriveFixture f;
    AddPad(f.engine, 400);
    auto& car = f.Car({0, 0.6f, 0});
    car.ControlEnabled = false;
    car.input.throttle = 1;
    car.input.nitro = 1;
    f.Seconds(3);
    // Full throttle and nitro have been held for 3 s here, so both the standstill and the full
    // nitro store show that the inputs were ignored. Turning control on then uses the same held
    // inputs.
    EXPECT_LT(glm::length(f.body().velocity()), 0.05f);
    EXPECT_FLOAT_EQ(car.Nitro, 100.0f);
    car.ControlEnabled = true;
    f.Seconds(2);
    EXPECT_GT(car.ForwardSpeed(), 10.0f);
}

TEST(VehicleDrive, BrakesHardThenReverses) {
    DriveFixture f;
    AddPad(f.engine, 900);
    auto& car = f.Car({0, 0.6f, -100});
    f.Seconds(0.5f);
    f.body().SetVelocity({0, 0, 30});
    car.input.brake = 1;
    // The cap of 600 frames, or 10 s, ends the loop for a car that never slows down. It then fails
    // the 3.5 s limit instead of hanging the test.
    int steps = 0;
    while (car.ForwardSpeed() > 0.5f && steps < 600) f.engine.Frame(), ++steps;
    EXPECT_LT(steps / 60.0f, 3.5f);  // better than 8.5 m/s²
    EXPECT_GT(f.upright(), 0.98f);
    // The brake input is still 1, so holding it past standstill is what drives the car backwards.
    f.Seconds(3);
    EXPECT_LT(car.ForwardSpeed(), -5.0f);
}

TEST(VehicleDrive, StandsOnASlopeWithoutInput) {
    DriveFixture f;
    std::vector<RoadSample> hill;
    for (float z = -40; z <= 40; z += 4) hill.push_back({{0, z * std::tan(glm::radians(10.0f)), z}});
    AddRoad(f.engine, hill, false);
    auto& car = f.Car({0, 0.8f, 0});
    f.Seconds(3);
    // The first 3 s let the car drop and settle; only creep after that counts against the 5 cm
    // limit.
    const float z = f.pos().z;
    f.Seconds(3);
    EXPECT_NEAR(f.pos().z, z, 0.05f);
    EXPECT_EQ(car.GroundedWheels(), 4);
}

struct JumpCase {
    float rampDegrees;
    float gap;
    float speed;
};

class Jumps : public ::testing::TestWithParam<JumpCase> {};

// Over a gap onto a landing slope: no flip in the air, lands on the road on its wheels, drives on straight.
TEST_P(Jumps, LandsOnItsWheelsAndDrivesOn) {
    const JumpCase c = GetParam();
    DriveFixture f;
    AddRoad(f.engine, JumpRoad(c.rampDegrees, c.gap), false);
    auto& car = f.Car({0, 20.6f, -60});
    f.Seconds(0.3f);
    f.body().SetVelocity({0, 0, c.speed});
    float minUp = 1, airTime = 0, longestAir = 0;
    int landings = 0;
    bool wasAir = false;
    for (int i = 0; i < 60 * 9; ++i) {
        // An on-off governor holds the car near the case's speed through run-up and run-out.
        car.input.throttle = car.ForwardSpeed() < c.speed ? 1.0f : 0.0f;
        f.engine.Frame();
        const bool air = car.GroundedWheels() == 0;
        if (air) {
            airTime += 1 / 60.0f;
            longestAir = std::max(longestAir, airTime);
        } else {
            // Only flights longer than 0.3 s count as landings, so a brief hop over an edge is not
            // taken for a second jump.
            if (wasAir && airTime > 0.3f) ++landings;
            airTime = 0;
        }
        wasAir = air;
        minUp = std::min(minUp, f.upright());
    }
    EXPECT_GT(longestAir, 0.5f);  // it did jump
    EXPECT_EQ(landings, 1);       // and did not bounce into a second flight
    // Allows about 26 degrees of tilt, which leaves room for the steepest ramp: 20 degrees alone
    // already gives 0.94.
    EXPECT_GT(minUp, 0.9f);
    EXPECT_NEAR(f.pos().y, 20.2f, 0.15f);  // on the run-out, not in the gap
    EXPECT_GT(f.pos().z, 20 + c.gap + 35);
    EXPECT_LT(std::abs(f.pos().x), 1.0f);
    EXPECT_LT(std::abs(f.car->transform().forward().x), 0.03f);
    EXPECT_EQ(car.GroundedWheels(), 4);
}

INSTANTIATE_TEST_SUITE_P(Ramps, Jumps,
                         ::testing::Values(JumpCase{12, 20, 24}, JumpCase{12, 20, 32}, JumpCase{20, 25, 26},
                                           JumpCase{8, 10, 20}));

TEST(VehicleDrive, FallingTiltedAndSpinningItLandsOnItsWheels) {
    DriveFixture f;
    AddPad(f.engine, 400);
    auto& car = f.Car({0, 8, 0});
    // Replaces the rotation set by Car before any frame has run, so the fall starts with this
    // lean.
    f.car->transform().localRotation =
        glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 0, 0.4f)));
    f.Seconds(0.05f);
    f.body().SetVelocity({0, 0, 20});
    f.body().SetAngularVelocity({1.5f, 0, 1.0f});
    f.Seconds(1.6f);  // down by now
    ASSERT_GT(car.GroundedWheels(), 0);
    f.Seconds(1.0f);
    EXPECT_EQ(car.GroundedWheels(), 4);
    EXPECT_GT(f.upright(), 0.995f);
    EXPECT_GT(car.ForwardSpeed(), 12.0f);  // the landing kept the run
}

TEST(VehicleDrive, BankedCurveAtCorneringSpeedDoesNotTip) {
    DriveFixture f;
    std::vector<RoadSample> ring;
    const float r = 45;
    for (int i = 0; i < 90; ++i) {
        // Points lie 4 degrees apart, about 3.1 m along the ring. The loop ends at 89 because
        // point 90 would fall on point 0.
        const float a = 2 * 3.14159265f * static_cast<float>(i) / 90.0f;
        ring.push_back({{r * std::cos(a), 10, r * std::sin(a)}, -25.0f, 14.0f});
    }
    AddRoad(f.engine, ring, true);
    // Counter-clockwise seen from above: a left turn all the way.
    auto& car = f.Car({r, 10.8f, 0}, 0);
    float minUp = 1, maxOff = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        const glm::vec3 p = f.pos();
        // Steers towards a point 14 m further along the arc, about 18 degrees ahead on a 45 m
        // radius. The angle to it is positive on the car's right, matching the sign of steer, and
        // full lock is reached at 20 degrees.
        const float a = std::atan2(p.z, p.x) + 14.0f / r;
        const glm::vec3 aim{r * std::cos(a), p.y, r * std::sin(a)};
        const glm::vec3 to = aim - p;
        const float angle =
            std::atan2(glm::dot(to, f.car->transform().right()), glm::dot(to, f.car->transform().forward()));
        car.input.steer = std::clamp(glm::degrees(angle) / 20.0f, -1.0f, 1.0f);
        car.input.throttle = car.ForwardSpeed() < 24.0f ? 1.0f : 0.0f;
        f.engine.Frame();
        // The first two seconds are left out, while the car settles and gathers speed.
        if (i > 120) {
            minUp = std::min(minUp, f.upright());
            maxOff = std::max(maxOff, std::abs(std::sqrt(p.x * p.x + p.z * p.z) - r));
        }
    }
    EXPECT_GT(minUp, std::cos(glm::radians(25.0f + 8.0f)));
    EXPECT_LT(maxOff, 5.0f);
    EXPECT_NEAR(f.pos().y, 10.2f, 2.0f);
}

TEST(VehicleDrive, FullLockAtSpeedSlidesButNeverRollsOver) {
    DriveFixture f;
    AddPad(f.engine, 900);
    auto& car = f.Car({0, 0.6f, 0});
    f.Seconds(0.3f);
    f.body().SetVelocity({0, 0, 36});
    car.input.throttle = 1;
    car.input.nitro = 1;
    float minUp = 1;
    for (int i = 0; i < 60 * 8; ++i) {
        // The steering flips every 90 frames and the handbrake is held for the first 30 of every
        // 120. The pattern repeats only after 360 frames, so the 480 frames mix braking with both
        // directions and with the flips.
        car.input.steer = (i / 90) % 2 ? 1.0f : -1.0f;  // hard slalom
        car.input.handbrake = i % 120 < 30;
        f.engine.Frame();
        minUp = std::min(minUp, f.upright());
    }
    EXPECT_GT(minUp, 0.95f);
}

TEST(VehicleDrive, ACarOnItsRoofRightsItself) {
    DriveFixture f;
    AddPad(f.engine, 200);
    auto& car = f.Car({0, 1.5f, 0});
    f.car->transform().localRotation = glm::angleAxis(glm::radians(175.0f), glm::vec3(0, 0, 1));
    f.Seconds(6);
    EXPECT_GT(f.upright(), 0.98f);
    EXPECT_EQ(car.GroundedWheels(), 4);
}

}  // namespace
}  // namespace highwire
