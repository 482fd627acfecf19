/*
 * Runs the simple driver along a straight line and checks that its steering is all or nothing, its
 * gas is always down and its brake is never used. The driver writes into the VehicleController on
 * the same car, and the tests read the input back from there after each frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/naive_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "tests/platform/vehicle/test_track.h"

namespace highwire {
namespace {

struct StraightRun {
    hw::Engine engine;
    hw::GameObject* car = nullptr;
    NaiveDriver* driver = nullptr;

    explicit StraightRun(float startX) {
        testing::AddPad(engine, 600);
        auto& path = engine.CreateObject("Path").AddComponent<WaypointPath>();
        path.closed = false;
        // The line runs along x = 0 from behind the car, which starts at z = 0, to z = 250, and
        // the pad reaches 300 metres each way, so neither ends during a run.
        path.SetPoints({{{0, 0, -20}}, {{0, 0, 100}}, {{0, 0, 250}}});
        car = &engine.CreateObject("Car");
        car->transform().localPosition = {startX, 0.7f, 0};
        car->AddComponent<VehicleController>();
        driver = &car->AddComponent<NaiveDriver>();
    }
    const VehicleInput& input() const { return car->GetComponent<VehicleController>()->input; }
};

// Keys are held fully or not at all, towards the centre line 14 m ahead, with the gas always down.
TEST(NaiveDriver, HoldsTheGasAndASteeringKeyTowardsTheLine) {
    struct Case {
        float startX;
        float steer;
    };
    // A car at x = -4 has the line on its +x side and must steer 1; at 4 it mirrors to -1, and on
    // the line no key is held.
    for (const Case c : {Case{-4.0f, 1.0f}, Case{4.0f, -1.0f}, Case{0.0f, 0.0f}}) {
        StraightRun run(c.startX);
        run.engine.Frames(2);
        EXPECT_EQ(run.input().throttle, 1.0f) << c.startX;
        EXPECT_EQ(run.input().brake, 0.0f) << c.startX;
        EXPECT_EQ(run.input().steer, c.steer) << c.startX;
    }
}

TEST(NaiveDriver, NeverBrakesAndEndsUpOnTheLine) {
    StraightRun run(-4.0f);
    run.engine.Frames(2);
    // 360 frames are 6 seconds of driving, with the input checked in each frame so that a single
    // brief brake or part-way steer fails the test.
    for (int i = 0; i < 60 * 6; ++i) {
        run.engine.Frame();
        const VehicleInput& in = run.input();
        ASSERT_EQ(in.brake, 0.0f);
        ASSERT_EQ(in.throttle, 1.0f);
        ASSERT_TRUE(in.steer == 0.0f || std::abs(in.steer) == 1.0f) << in.steer;
    }
    const glm::vec3 p = run.car->transform().position();
    EXPECT_GT(p.z, 60.0f) << "full gas the whole way";
    EXPECT_LT(std::abs(p.x), 1.5f) << "all-or-nothing steering still finds the line";
}

}  // namespace
}  // namespace highwire
