/*
 * Checks which objects hear trigger and collision reports, how often and in what order. Each test
 * builds a scene with the fixture, steps it, and counts entries in the shared log. Most trigger
 * tests rest on simple distances: speed times 0.02 s per step tells at which step two boxes begin
 * or cease to overlap. Changing a size, speed or start position therefore means working out the
 * step counts again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

namespace hw {
namespace {

using testing::PhysicsFixture;
using testing::ReportLog;

// A box sliding at 5 m/s through a 2 m trigger: inside for about (2 + 1) / 5 s.
struct SlideThrough : PhysicsFixture {
    // These are initialised in the order declared, and the two logs need the objects to exist, so
    // the objects must stay first.
    GameObject& car;
    GameObject& gate;
    ReportLog& carLog;
    ReportLog& gateLog;
    SlideThrough()
        : car(Box("Car", {-4, 0, 0})),
          gate(Trigger("Gate", {0, 0, 0})),
          carLog(Listen(car, "car.")),
          gateLog(Listen(gate, "gate.")) {
        // Without gravity the car keeps its height and moves 0.1 m a step. It touches the gate
        // after about 25 steps and has left it after about 55.
        world.SetGravity({0, 0, 0});
        car.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    }
};

TEST(TriggerReports, EnterOnceStayEveryStepInsideExitOnLeaving) {
    SlideThrough f;
    int insideSteps = 0;
    for (int i = 0; i < 150; ++i) {
        // Only entries written from here on belong to this step, so the search below ignores stays
        // from earlier steps.
        const std::size_t before = f.log.size();
        f.Steps(1);
        const bool stayed = std::any_of(f.log.begin() + static_cast<long>(before), f.log.end(),
                                        [](auto& e) { return e == "car.stay:Gate"; });
        if (stayed) ++insideSteps;
    }
    EXPECT_EQ(f.carLog.Count("enter:Gate"), 1);
    EXPECT_EQ(f.gateLog.Count("enter:Car"), 1);
    EXPECT_EQ(f.carLog.Count("exit:Gate"), 1);
    EXPECT_EQ(f.gateLog.Count("exit:Car"), 1);
    // Overlapping from x = -1.5 to x = 1.5 at 0.1 m per step.
    EXPECT_NEAR(insideSteps, 30, 2);
    // The loop counted steps with at least one stay; equality with the number of entries proves
    // that no step gave two.
    EXPECT_EQ(f.carLog.Count("stay:Gate"), insideSteps);
    EXPECT_EQ(f.gateLog.Count("stay:Car"), insideSteps);
    // Enter comes before the first stay, exit after the last.
    auto first = [&](const std::string& e) {
        // Gives the position of the first match, or the log's size if there is none. The counts
        // checked above rule out that a missing entry passes the order checks.
        return std::find(f.log.begin(), f.log.end(), e) - f.log.begin();
    };
    auto last = [&](const std::string& e) {
        // Turns a search from the back into a position from the front. In a log of 5 with the last
        // match at 3, the distance to rend is 4, and taking 1 off gives 3.
        return f.log.rend() - std::find(f.log.rbegin(), f.log.rend(), e) - 1;
    };
    EXPECT_LT(first("car.enter:Gate"), first("car.stay:Gate"));
    EXPECT_GT(first("car.exit:Gate"), last("car.stay:Gate"));
}

// Runs once for each side. The side still active must hear one exit, and the one switched off must
// hear none.
TEST(TriggerReports, DeactivatingEitherSideReportsExitToTheOther) {
    for (bool deactivateCar : {true, false}) {
        SlideThrough f;
        // 35 steps carry the car from -4 to about -0.5, well between the edges at -1.5 and 1.5.
        f.Steps(35);  // inside
        ASSERT_EQ(f.carLog.Count("enter:Gate"), 1);
        (deactivateCar ? f.car : f.gate).SetActive(false);
        f.Steps(3);
        if (deactivateCar) {
            EXPECT_EQ(f.gateLog.Count("exit:Car"), 1);
            EXPECT_EQ(f.carLog.Count("exit:Gate"), 0);  // an inactive object hears nothing
        } else {
            EXPECT_EQ(f.carLog.Count("exit:Gate"), 1);
            EXPECT_EQ(f.gateLog.Count("exit:Car"), 0);
        }
        const std::size_t before = f.log.size();
        f.Steps(3);
        EXPECT_EQ(f.log.size(), before) << "no stays after leaving";
    }
}

// Deactivates (or destroys) its own object when it hears a given report.
class SwitchOffOn : public Component {
  public:
    std::string event = "enter";
    bool destroy = false;
    void OnTriggerEnter(Collider&) override { Act("enter"); }
    void OnTriggerStay(Collider&) override { Act("stay"); }

  private:
    void Act(const std::string& e) {
        // Other reports are ignored, so the test chooses through `event` the moment at which the
        // object goes away.
        if (e != event) return;
        if (destroy)
            engine().Destroy(&gameObject());
        else
            gameObject().SetActive(false);
    }
};

// Covers both ways of going away. The gate's listeners are its first log, the switch and then the
// late log, so their place in the list decides who still hears the enter.
TEST(TriggerReports, ObjectSwitchedOffInsideAReportHearsNoMore) {
    for (bool destroy : {false, true}) {
        SlideThrough f;
        // The gate is a gift: it goes away the moment the car enters it.
        auto& off = f.gate.AddComponent<SwitchOffOn>();
        off.destroy = destroy;
        // A second listener after the switch in the gate's component list.
        f.Listen(f.gate, "late.");
        for (int i = 0; i < 60; ++i) f.engine.Frame();
        // Counted through the fixture with full prefixes, because in the destroy case the gate's
        // own ReportLog, and so `gateLog`, may no longer exist.
        EXPECT_EQ(f.Count("car.enter:Gate"), 1) << destroy;
        EXPECT_EQ(f.Count("gate.enter:Car"), 1) << destroy;  // listed before the switch
        EXPECT_EQ(f.Count("late.enter:Car"), 0) << destroy;
        EXPECT_EQ(f.Count("gate.stay:Car"), 0) << destroy;
        EXPECT_EQ(f.Count("car.stay:Gate"), 0) << destroy;
        // Leaving by deactivation is an exit for the car; a destroyed gate ends the same way.
        EXPECT_EQ(f.Count("car.exit:Gate"), 1) << destroy;
    }
}

// The car's log was added before the switch, so it hears the first stay and nothing afterwards,
// while the gate still learns that the car has gone.
TEST(TriggerReports, CarSwitchedOffInsideItsOwnReportGetsNoStayOrExit) {
    SlideThrough f;
    auto& off = f.car.AddComponent<SwitchOffOn>();
    off.event = "stay";
    f.Steps(40);
    EXPECT_EQ(f.carLog.Count("stay:Gate"), 1);
    EXPECT_EQ(f.carLog.Count("exit:Gate"), 0);
    EXPECT_EQ(f.gateLog.Count("exit:Car"), 1);
}

// The collider sits on the child and the Rigidbody on the parent, and both objects must hear the
// same reports. In 60 steps the car travels 6 m, from -4 to 2, which is past the gate.
TEST(TriggerReports, GoToTheColliderObjectAndItsBodyObject) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& car = f.engine.CreateObject("Car");
    car.transform().localPosition = {-4, 0, 0};
    auto& rb = car.AddComponent<Rigidbody>();
    auto& chassis = car.AddChild("Chassis");
    chassis.AddComponent<BoxCollider>();
    auto& carLog = f.Listen(car, "car.");
    auto& chassisLog = f.Listen(chassis, "chassis.");
    f.Trigger("Gate", {0, 0, 0});
    rb.SetVelocity({5, 0, 0});
    f.Steps(60);
    EXPECT_EQ(carLog.Count("enter:Gate"), 1);
    EXPECT_EQ(chassisLog.Count("enter:Gate"), 1);
    EXPECT_EQ(carLog.Count("exit:Gate"), 1);
    EXPECT_EQ(chassisLog.Count("exit:Gate"), 1);
}

TEST(TriggerReports, TriggerRidingOnABodySensesOtherBodiesButNotItsOwn) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& ai = f.Box("Ai", {0, 0, 0});
    auto& detector = ai.AddChild("Detector");
    detector.transform().localPosition = {0, 0, 5};
    auto& box = detector.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Centred 5 m ahead and 8 m long, the detector covers z from 1 to 9. Other begins at 19.5 and
    // Checkpoint at 11, so nothing is in reach before the body moves.
    box.size = {2, 2, 8};
    auto& detLog = f.Listen(detector, "det.");
    f.Box("Other", {0, 0, 20});
    f.Trigger("Checkpoint", {0, 0, 12});  // triggers do not sense triggers
    f.Steps(5);
    EXPECT_TRUE(f.log.empty());
    ai.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // At 0.2 m a step the body covers 12 m and the detector's front reaches 21. It meets
    // Checkpoint after about 10 steps and Other after about 53, while the body's own box stops
    // short of Other.
    f.Steps(60);
    EXPECT_EQ(detLog.Count("enter:Other"), 1);
    EXPECT_EQ(detLog.Count("enter:Ai"), 0);
    EXPECT_EQ(detLog.Count("enter:Checkpoint"), 0);
}

TEST(TriggerReports, StaticSceneryNeverTriggers) {
    PhysicsFixture f;
    f.Ground();
    // The gate spans heights -2 to 2 and so cuts through the ground from the start. The log stays
    // empty although the two overlap, as neither has a Rigidbody.
    auto& gate = f.Trigger("Gate", {0, 0, 0}, {4, 4, 4});
    f.Listen(gate, "gate.");
    f.Steps(20);
    EXPECT_TRUE(f.log.empty());
}

TEST(TriggerReports, MovingTriggerSweepsOverAStandingBody) {
    // A stop zone that moves away from a waiting car.
    PhysicsFixture f;
    f.Ground();
    auto& car = f.Box("Car", {0, 0.5f, 0});
    auto& carLog = f.Listen(car, "car.");
    auto& zone = f.Trigger("Zone", {0, 1, 0}, {3, 3, 3});
    f.Steps(100);  // the car falls asleep inside
    EXPECT_EQ(carLog.Count("enter:Zone"), 1);
    // The zone parts from the car once their centres are 2 m apart, after about 10 of these 50
    // steps. The car does not move, so the exit has to come from the zone's movement alone.
    for (int i = 0; i < 50; ++i) {
        zone.transform().localPosition.x += 0.2f;
        f.Steps(1);
    }
    EXPECT_EQ(carLog.Count("exit:Zone"), 1);
}

TEST(TriggerReports, ImmovableBodyWaitsInAZoneUntilTheZoneMovesAway) {
    // An opponent in a stop zone: immovable while inside, told when the zone has passed.
    PhysicsFixture f;
    f.Ground();
    auto& car = f.Box("Car", {0, 0.5f, 0});
    auto& carLog = f.Listen(car, "car.");
    auto& zone = f.Trigger("Zone", {0, 1, 0}, {3, 3, 3});
    f.Steps(2);
    // Switched while already inside: the enter count must stay at 1, so the change may not look
    // like leaving and coming back.
    car.GetComponent<Rigidbody>()->isKinematic = true;
    f.Steps(20);
    EXPECT_EQ(carLog.Count("enter:Zone"), 1);
    const int stays = carLog.Count("stay:Zone");
    f.Steps(5);
    EXPECT_EQ(carLog.Count("stay:Zone"), stays + 5);
    // Stops at the first exit, expected after about 2 m or 10 steps; the limit of 40 keeps a
    // missing exit from looping for ever.
    for (int i = 0; i < 40 && carLog.Count("exit:Zone") == 0; ++i) {
        zone.transform().localPosition.z += 0.2f;
        f.Steps(1);
    }
    EXPECT_EQ(carLog.Count("exit:Zone"), 1);
    // The passing zone must not have dragged the car along.
    EXPECT_NEAR(car.transform().position().z, 0.0f, 1e-4f);
}

// The collider and tag are on the child, the Rigidbody on its parent. The report must name the
// child, carry its tag, and still lead to the parent as root and body.
TEST(CollisionReports, EnterOnceWithTheOtherColliderItsTagAndRoot) {
    PhysicsFixture f;
    auto& hazard = f.engine.CreateObject("Hammer");
    auto& head = hazard.AddChild("Head");
    head.SetTag("Hurdles");
    head.AddComponent<BoxCollider>().size = {2, 2, 2};
    hazard.AddComponent<Rigidbody>().isKinematic = true;
    auto& car = f.Box("Car", {0, 4, 0});
    auto& carLog = f.Listen(car, "car.");
    auto& headLog = f.Listen(head, "head.");
    f.Steps(150);  // falls onto the head and rests there
    EXPECT_EQ(carLog.Count("collision:Head"), 1);
    EXPECT_EQ(headLog.Count("collision:Car"), 1);
    EXPECT_EQ(carLog.last.tag, "Hurdles");
    EXPECT_EQ(carLog.last.root.get(), &hazard);
    EXPECT_EQ(carLog.last.rigidbody.get(), hazard.GetComponent<Rigidbody>());
    EXPECT_GT(carLog.last.normal.y, 0.9f);  // pointing from the head up to the car
    // The head is 2 m high and centred on the origin, so its top, where the car lands, is at
    // height 1.
    EXPECT_NEAR(carLog.last.point.y, 1.0f, 0.1f);
    EXPECT_LT(carLog.last.relativeVelocity.y, -1.0f);  // the car was falling onto it
}

TEST(CollisionReports, BouncingAwayAndBackIsANewEnter) {
    PhysicsFixture f;
    f.Ground();
    auto& ball = f.engine.CreateObject("Ball");
    ball.transform().localPosition = {0, 3, 0};
    ball.AddComponent<SphereCollider>();
    auto& rb = ball.AddComponent<Rigidbody>();
    auto& log = f.Listen(ball, "ball.");
    f.Steps(100);
    EXPECT_EQ(log.Count("collision:Ground"), 1);
    // Lifts the resting ball off the ground so that contact ends. With gravity near 9.8 it is back
    // after about one second, within the two seconds stepped next.
    rb.SetVelocity({0, 5, 0});
    f.Steps(100);
    EXPECT_EQ(log.Count("collision:Ground"), 2);
}

}  // namespace
}  // namespace hw
