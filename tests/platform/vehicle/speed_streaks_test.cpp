/*
 * Checks the particle rate of the speed streaks, first as a plain function of speed and nitro,
 * then on a running engine where the rate has to follow the player's car.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "platform/vehicle/speed_streaks.h"
#include "platform/vehicle/vehicle_controller.h"

namespace highwire {
namespace {

TEST(SpeedStreaks, ThickenWithSpeedAndMostWithNitro) {
    SpeedStreaks s;
    struct Case {
        float speed;
        bool nitro;
        float rate;
    };
    const Case cases[] = {
        {0.0f, false, 0.0f},
        {s.fromSpeed, false, 0.0f},
        {(s.fromSpeed + s.fullSpeed) * 0.5f, false, s.fullRate * 0.5f},
        {s.fullSpeed, false, s.fullRate},
        {s.fullSpeed * 2.0f, false, s.fullRate},
        {5.0f, true, s.nitroRate},
    };
    // The rate grows in a straight line between the two speeds, so the midpoint gives half, and
    // twice the full speed gives no more than the full rate. Nitro sets its own rate even at speed
    // 5.
    for (const Case& c : cases)
        EXPECT_NEAR(s.RateFor(c.speed, c.nitro), c.rate, 1e-3f) << c.speed << " " << c.nitro;
}

TEST(SpeedStreaks, FollowThePlayersCar) {
    hw::Engine engine;
    auto& car = engine.CreateObject("Car");
    // Nothing hands the car to the streaks, so the tag is what marks it as the player's.
    car.SetTag("Player");
    car.AddComponent<VehicleController>();
    auto& lines = engine.CreateObject("Streaks");
    auto& particles = lines.AddComponent<hw::ParticleSystem>();
    auto& streaks = lines.AddComponent<SpeedStreaks>();
    engine.Frame();
    EXPECT_EQ(particles.rateOverTime, 0.0f) << "none at a standstill";
    // The test adds no Rigidbody itself; it comes with the VehicleController.
    car.GetComponent<hw::Rigidbody>()->SetVelocity({0, 0, streaks.fullSpeed});
    engine.Frame();
    EXPECT_NEAR(particles.rateOverTime, streaks.fullRate, 1.0f);
}

}  // namespace
}  // namespace highwire
