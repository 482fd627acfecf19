#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire {
namespace {

// A long flat road along +z and an open path down its middle.
struct OpenRoad {
    hw::Engine engine;
    WaypointPath* path = nullptr;
    AiDriver* driver = nullptr;
    VehicleController* car = nullptr;

    explicit OpenRoad(float startZ) {
        hw::PhysicsWorld::Of(engine);
        // In pieces: wheel rays miss very large boxes.
        for (int i = 0; i < 12; ++i) {
            auto& piece = engine.CreateObject("Road");
            auto& box = piece.AddComponent<hw::BoxCollider>();
            box.size = {20, 1, 50};
            box.center = {0, -0.5f, -10.0f + 50.0f * i + 25.0f};
        }
        auto& p = engine.CreateObject("Path").AddComponent<WaypointPath>();
        p.closed = false;
        std::vector<Waypoint> points;
        for (int i = 0; i <= 50; ++i) points.push_back({glm::vec3(0, 0.3f, i * 10.0f), 0.0f, false});
        p.SetPoints(std::move(points));
        path = &p;
        auto& o = engine.CreateObject("Car");
        o.transform().localPosition = {0, 0.6f, startZ};
        car = &o.AddComponent<VehicleController>();
        driver = &o.AddComponent<AiDriver>();
        driver->Path = path;
    }
    template <class F>
    void Edit(F change) {
        std::vector<Waypoint> points = path->points();
        change(points);
        path->SetPoints(std::move(points));
    }
};

TEST(AiDriverOpenPath, AHintBehindTheCarNoLongerHoldsItBack) {
    OpenRoad road(100.0f);
    // The first stretch, well behind the car, is slow.
    road.Edit([](auto& points) {
        for (int i = 0; i < 5; ++i) points[i].speedHint = 4.0f;
    });
    road.engine.Frames(60 * 4);
    EXPECT_GT(road.car->ForwardSpeed(), 15.0f);
}

TEST(AiDriverOpenPath, AHintAheadStillSlowsTheCarBeforeItGetsThere) {
    OpenRoad road(0.0f);
    road.Edit([](auto& points) {
        for (int i = 30; i < 35; ++i) points[i].speedHint = 6.0f;
    });
    float atHint = 1e9f;
    for (int f = 0; f < 60 * 25; ++f) {
        road.engine.Frame();
        const float z = road.car->transform().position().z;
        if (z > 305.0f && z < 340.0f) atHint = std::min(atHint, road.car->ForwardSpeed());
    }
    EXPECT_LT(atHint, 8.0f);
}

TEST(AiDriverOpenPath, AJumpBehindTheCarDoesNotKeepItAtTheJumpSpeed) {
    OpenRoad road(120.0f);
    road.Edit([](auto& points) {
        points[2].jump = true;
        points[2].speedHint = 30.0f;
        points[40].speedHint = 8.0f;  // a slow stretch ahead that the driver must brake for
    });
    float before = 1e9f;
    for (int f = 0; f < 60 * 25; ++f) {
        road.engine.Frame();
        const float z = road.car->transform().position().z;
        if (z > 398.0f && z < 408.0f) before = std::min(before, road.car->ForwardSpeed());
    }
    EXPECT_LT(before, 10.0f);
}

// Held at the start or in a stop zone, a driver must not take standing still for being stuck: it
// would back up and swerve to the side as soon as it is let go.
TEST(AiDriverHeld, SetsOffStraightAfterWaitingForTheStart) {
    OpenRoad road(20.0f);
    road.car->ControlEnabled = false;
    road.engine.Frames(60 * 10);
    road.car->ControlEnabled = true;
    road.engine.Frames(60 * 3);
    EXPECT_GT(road.car->transform().position().z, 40.0f);
    EXPECT_LT(std::abs(road.car->transform().position().x), 1.0f);
}

TEST(AiDriverHeld, SetsOffStraightAfterBeingHeldImmovable) {
    OpenRoad road(20.0f);
    road.engine.Frames(30);
    road.car->body()->isKinematic = true;
    road.engine.Frames(60 * 10);
    road.car->body()->isKinematic = false;
    road.engine.Frames(60 * 3);
    EXPECT_GT(road.car->transform().position().z, 40.0f);
    EXPECT_LT(std::abs(road.car->transform().position().x), 1.0f);
}

// Another component of the car overrules the driver after it chose, as the player's autopilot does when
// it waits for a hazard: no gas while `holding`, and the brake while the car still rolls (a brake at a
// standstill would back it up).
class BrakeHolder : public hw::Component {
  public:
    bool holding = true;
    void FixedUpdate() override {
        if (!holding) return;
        auto* car = GetComponent<VehicleController>();
        car->input.throttle = 0.0f;
        car->input.brake = car->ForwardSpeed() > 0.3f ? 1.0f : 0.0f;
    }
};

TEST(AiDriverHeld, SetsOffStraightAfterBeingHeldBackByAnotherComponent) {
    OpenRoad road(20.0f);
    auto& holder = road.car->gameObject().AddComponent<BrakeHolder>();
    bool reversed = false;
    for (int f = 0; f < 60 * 10; ++f) {
        road.engine.Frame();
        reversed = reversed || road.driver->reversing();
    }
    EXPECT_NEAR(road.car->transform().position().z, 20.0f, 2.0f) << "the hold did not hold";
    holder.holding = false;
    float side = 0.0f;
    for (int f = 0; f < 60 * 4; ++f) {
        road.engine.Frame();
        reversed = reversed || road.driver->reversing();
        side = std::max(side, std::abs(road.car->transform().position().x));
    }
    EXPECT_FALSE(reversed);
    EXPECT_LT(side, 1.0f) << "swerved off the line";
    EXPECT_GT(road.car->transform().position().z, 45.0f);
}

// A hold hint before a hazard slows a driver that holds for hazards; one that times them itself
// passes at its own speed, and both keep to an ordinary speed hint.
TEST(AiDriverOpenPath, HoldHintsSlowOnlyDriversThatHoldForHazards) {
    struct Case {
        bool holds;
        float holdHint, speedHint;
        float slowest, fastest;  // the car's lowest speed over the hinted stretch lies between these
    };
    for (const Case& c : {Case{true, 8.0f, 0.0f, 0.0f, 10.0f}, Case{false, 8.0f, 0.0f, 20.0f, 1e9f},
                          Case{false, 8.0f, 6.0f, 0.0f, 8.0f}}) {
        OpenRoad road(0.0f);
        road.driver->holdsForHazards = c.holds;
        road.Edit([&](auto& points) {
            for (int i = 30; i < 35; ++i) {
                points[i].holdHint = c.holdHint;
                points[i].speedHint = c.speedHint;
            }
        });
        float slowest = 1e9f;
        for (int f = 0; f < 60 * 25; ++f) {
            road.engine.Frame();
            const float z = road.car->transform().position().z;
            if (z > 305.0f && z < 340.0f) slowest = std::min(slowest, road.car->ForwardSpeed());
        }
        EXPECT_GE(slowest, c.slowest) << c.holds << " " << c.speedHint;
        EXPECT_LT(slowest, c.fastest) << c.holds << " " << c.speedHint;
    }
}

}  // namespace
}  // namespace highwire
