/*
 * Puts cars with an AiDriver on a looped road with a jump, or on a flat pad, and judges them by
 * where they get to. The driver reads a WaypointPath, senses cars through a child object with a
 * CarDetector, and steers the VehicleController on the same car. Tests build the scene first and
 * then step frames, because the driver finds its path and makes its detector in the first frame.
 * Long runs have a frame cap, at 60 frames to the second, so that a stuck car fails instead of
 * hanging.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_detector.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "tests/platform/vehicle/test_track.h"

namespace highwire {
namespace {

using testing::AddPad;
using testing::AddRoad;
using testing::LoopTrack;

// A fresh engine with the loop's road and one path through its waypoints. Cars are added by each
// test, so the path is already there when their drivers start.
struct AiFixture {
    hw::Engine engine;
    LoopTrack loop;
    WaypointPath* path = nullptr;

    AiFixture() {
        AddRoad(engine, loop.samples, true);
        auto& p = engine.CreateObject("Path");
        path = &p.AddComponent<WaypointPath>();
        path->SetPoints(loop.waypoints);
    }
    // The difficulty is set before any frame runs, so it holds from the start.
    hw::GameObject& Car(const std::string& name, glm::vec3 at, float difficulty) {
        auto& car = engine.CreateObject(name);
        car.transform().localPosition = at;
        car.AddComponent<VehicleController>();
        car.AddComponent<AiDriver>().difficulty = difficulty;
        return car;
    }
};

// Watches one car round the loop: lowest height, flights over the gap, laps.
struct LapWatch {
    hw::GameObject& car;
    const LoopTrack& loop;
    // Starts far above the track so that the first sample replaces it.
    float lowest = 1e9f;
    int gapFlights = 0;
    bool overGap = false;
    // To be called once after each frame; a skipped frame could miss the car as it enters the gap.
    void Step() {
        const glm::vec3 p = car.transform().position();
        lowest = std::min(lowest, p.y);
        // The car crosses the gap towards smaller z, so gapStart is the larger number. The 2 units
        // taken off at each side keep the ramp and the landing out.
        const bool above = p.x < -30 && p.z < loop.gapStart - 2 && p.z > loop.gapEnd + 2;
        // Counts on entry only, so a flight counts once however many frames it lasts. The car must
        // be more than 0.5 above the road in that first sample, which a car dropping into the gap
        // is not.
        if (above && !overGap && p.y > loop.height + 0.5f) ++gapFlights;
        overGap = above;
    }
};

// The parameter is the driver's difficulty.
class AiLoop : public ::testing::TestWithParam<float> {};

TEST_P(AiLoop, TwentyLapsWithTheJumpAndTheCurvesWithoutFallingOff) {
    AiFixture f;
    auto& car = f.Car("Ai", {40, 10.7f, 5}, GetParam());
    auto& ai = *car.GetComponent<AiDriver>();
    LapWatch watch{car, f.loop};
    int frames = 0;
    // At most 15 minutes of driving.
    while (ai.laps() < 20 && frames < 60 * 60 * 15) {
        f.engine.Frame();
        ++frames;
        watch.Step();
        // A car this far down has fallen off, so the rest of the run is skipped. The check after
        // the loop is stricter, at 1 unit.
        if (watch.lowest < f.loop.height - 3) break;
    }
    EXPECT_EQ(ai.laps(), 20);
    EXPECT_GT(watch.lowest, f.loop.height - 1.0f);  // never left the road
    EXPECT_EQ(watch.gapFlights, 20);                // jumped the gap every lap
    // The distance must bear out the lap count, with 50 units of slack.
    EXPECT_GT(ai.travelled(), 20 * f.path->Length() - 50);
}

INSTANTIATE_TEST_SUITE_P(Difficulty, AiLoop, ::testing::Values(0.0f, 0.5f, 1.0f));

TEST(AiDriver, ThreeCarsRaceTheLoopTogether) {
    AiFixture f;
    std::vector<hw::GameObject*> cars = {&f.Car("A", {37, 10.7f, 10}, 1.0f),
                                         &f.Car("B", {43, 10.7f, 10}, 0.6f),
                                         &f.Car("C", {40, 10.7f, -4}, 0.3f)};
    // Each keeps its own lane, as the race's left and right opponents do.
    cars[0]->GetComponent<AiDriver>()->laneOffset = -3.0f;
    // The offsets match the starting places: A and B stand 3 units either side of C's line at x
    // 40.
    cars[1]->GetComponent<AiDriver>()->laneOffset = 3.0f;
    std::vector<LapWatch> watches;
    // Watches are in the same order as the cars, so one index serves both below.
    for (auto* c : cars) watches.push_back({*c, f.loop});
    // Three minutes.
    for (int i = 0; i < 60 * 60 * 3; ++i) {
        f.engine.Frame();
        for (auto& w : watches) w.Step();
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_GT(watches[i].lowest, f.loop.height - 1.0f) << cars[i]->name;
        EXPECT_GE(cars[i]->GetComponent<AiDriver>()->laps(), 4) << cars[i]->name;
    }
    // The harder driver is the faster one.
    EXPECT_GT(cars[0]->GetComponent<AiDriver>()->travelled(), cars[2]->GetComponent<AiDriver>()->travelled());
}

TEST(AiDriver, TakesThePathOfTheSceneAndMakesItsDetector) {
    AiFixture f;
    auto& car = f.Car("Ai", {40, 10.7f, 5}, 0.5f);
    auto& ai = *car.GetComponent<AiDriver>();
    // Unset until the first frame, when the driver looks for one in the scene.
    EXPECT_FALSE(ai.Path);
    f.engine.Frame();
    EXPECT_EQ(ai.Path.get(), f.path);
    hw::GameObject* detector = car.FindChild("Detector");
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(ai.Detector.get(), detector);
    auto* box = detector->GetComponent<hw::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A trigger reports overlaps without pushing the cars it touches.
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(f.engine.Find("Detector"), detector);
}

TEST(AiDriver, KeepsAGivenPath) {
    AiFixture f;
    auto& other = f.engine.CreateObject("Other").AddComponent<WaypointPath>();
    other.SetPoints(f.loop.waypoints);
    auto& car = f.Car("Ai", {40, 10.7f, 5}, 0.5f);
    // Set before the first frame, while the scene holds two paths, so the search must not replace
    // it.
    car.GetComponent<AiDriver>()->Path = &other;
    f.engine.Frame();
    EXPECT_EQ(car.GetComponent<AiDriver>()->Path.get(), &other);
}

TEST(AiDriver, DetectorSensesTheCarAheadUntilSwitchedOff) {
    AiFixture f;
    auto& ai = f.Car("Ai", {40, 10.7f, 5}, 0.5f);
    auto& slow = f.engine.CreateObject("Slow");
    slow.transform().localPosition = {40, 10.7f, 14};
    // With control off, the car stays where it is put, 9 units ahead.
    slow.AddComponent<VehicleController>().ControlEnabled = false;
    f.engine.Frames(3);
    auto* sensor = ai.FindChild("Detector")->GetComponent<CarDetector>();
    EXPECT_EQ(sensor->Nearest(), slow.GetComponent<VehicleController>());
    // The car ahead hasn't moved, so the sensor has to forget it because it was switched off, not
    // because the car left.
    ai.FindChild("Detector")->SetActive(false);
    f.engine.Frames(2);
    EXPECT_EQ(sensor->Nearest(), nullptr);
}

TEST(AiDriver, SlowsForTheCurveAndTakesTheJumpAtItsSpeed) {
    AiFixture f;
    auto& car = f.Car("Ai", {40, 10.7f, 5}, 1.0f);
    auto& vc = *car.GetComponent<VehicleController>();
    // The starting values make the checks fail if the car never reaches the straight, the curve or
    // the ramp.
    float fastestOnStraight = 0, slowestInCurve = 1e9f, speedAtRamp = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        f.engine.Frame();
        const glm::vec3 p = car.transform().position();
        if (p.x > 30 && p.z > 20 && p.z < 150)
            fastestOnStraight = std::max(fastestOnStraight, vc.ForwardSpeed());
        if (p.z > 175) slowestInCurve = std::min(slowestInCurve, vc.ForwardSpeed());
        // At about 24 units a second the car moves 0.4 a frame, so a window 2 units wide can't be
        // jumped over. The last pass counts.
        if (p.x < -30 && std::abs(p.z - 110) < 1.0f) speedAtRamp = vc.ForwardSpeed();
    }
    EXPECT_LT(slowestInCurve, fastestOnStraight - 5.0f);
    EXPECT_NEAR(speedAtRamp, 24.0f, 3.0f);  // the path's hint for the jump
}

TEST(AiDriver, BacksUpAndRetriesWhenStuckAgainstAWall) {
    hw::Engine engine;
    AddPad(engine, 300);
    auto& wall = engine.CreateObject("Wall");
    wall.transform().localPosition = {0, 1, 12};
    // The wall stands across the straight line between the first two waypoints, reaching 2.5 units
    // to each side, so following the path leads right into it.
    wall.AddComponent<hw::BoxCollider>().size = {5, 2, 1};
    auto& path = engine.CreateObject("Path").AddComponent<WaypointPath>();
    path.closed = false;
    path.SetPoints({{{0, 0, 0}}, {{0, 0, 60}}, {{0, 0, 120}}});
    auto& car = engine.CreateObject("Ai");
    car.transform().localPosition = {0, 0.7f, 0};
    car.AddComponent<VehicleController>();
    auto& ai = car.AddComponent<AiDriver>();
    bool reversed = false;
    for (int i = 0; i < 60 * 30 && car.transform().position().z < 60; ++i) {
        engine.Frame();
        // Reversing is a passing state, so it is remembered once seen.
        reversed = reversed || ai.reversing();
    }
    EXPECT_TRUE(reversed);
    EXPECT_GT(car.transform().position().z, 60.0f);  // found its way round the wall
}

TEST(AiDriver, StandsStillWithoutAPath) {
    hw::Engine engine;
    AddPad(engine, 100);
    auto& car = engine.CreateObject("Ai");
    car.transform().localPosition = {0, 0.7f, 0};
    car.AddComponent<VehicleController>();
    car.AddComponent<AiDriver>();
    // Two seconds would be enough for a driver without a path to give itself away by moving off.
    engine.Frames(120);
    EXPECT_LT(glm::length(car.GetComponent<hw::Rigidbody>()->velocity()), 0.05f);
}

}  // namespace
}  // namespace highwire
