/*
 * Checks how a Rigidbody moves under drag, axis locks, forces, kinematic switching and
 * deactivation, in small worlds advanced by hand. A test builds a fresh PhysicsFixture, sets
 * fields and velocities on the components, runs fixed steps of 0.02 s and reads the result back
 * from the Rigidbody and the transform. Settings are written between steps and judged after a
 * later one, so the place of a Steps(1) is part of what a test checks. Two tests advance whole
 * engine frames instead of single steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace hw {
namespace {

using testing::PhysicsFixture;

struct DragCase {
    float drag;
    int steps;
};

class DragDecay : public ::testing::TestWithParam<DragCase> {};

// The game-engine rule v <- v / (1 + drag dt) each 0.02 s step, with nothing else slowing the body.
TEST_P(DragDecay, FollowsTheStepRule) {
    const DragCase c = GetParam();
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& box = f.Box("Box", {0, 10, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.drag = c.drag;
    // The same drag on both motions lets one factor serve the linear and the angular check.
    rb.angularDrag = c.drag;
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 2, 0});
    f.Steps(c.steps);
    // Drag 5 gives 1 + 5 * 0.02 = 1.1 a step, so 50 steps leave 1.1^-50, about 0.0085, and 10 m/s
    // falls to about 0.085. Drag 0 gives exactly 1: nothing may be lost.
    const float factor = std::pow(1.0f + c.drag * 0.02f, -static_cast<float>(c.steps));
    EXPECT_NEAR(rb.velocity().x, 10.0f * factor, 1e-3f * 10.0f);
    EXPECT_NEAR(rb.angularVelocity().y, 2.0f * factor, 1e-3f * 2.0f);
    // Distance is the sum of the per-step speeds.
    float expected = 0;
    // The sum starts at 1, not 0, because a step slows the body first and then moves it at the
    // reduced speed. With drag 5 it comes to about 1.98 m.
    for (int i = 1; i <= c.steps; ++i)
        expected += 10.0f * std::pow(1.0f + c.drag * 0.02f, -static_cast<float>(i)) * 0.02f;
    EXPECT_NEAR(box.transform().position().x, expected, 0.01f + expected * 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragDecay,
                         ::testing::Values(DragCase{5.0f, 50}, DragCase{2.0f, 100}, DragCase{0.6f, 100},
                                           DragCase{0.01f, 500}, DragCase{0.0f, 50}));

TEST(Rigidbody, DragFiveStopsACarInAboutASecondWhileDragHundredthBarelySlowsIt) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& a = *f.Box("A", {0, 0, 0}).GetComponent<Rigidbody>();
    auto& b = *f.Box("B", {0, 0, 10}).GetComponent<Rigidbody>();
    a.drag = 5;
    b.drag = 0.01f;
    a.SetVelocity({20, 0, 0});
    b.SetVelocity({20, 0, 0});
    f.Steps(50);  // one second
    // 1.1^-50 of 20 m/s is about 0.17, under the bound of 0.2; 1.0002^-50 of it is about 19.8,
    // over the bound of 19.6.
    EXPECT_LT(a.velocity().x, 20.0f * 0.01f);
    EXPECT_GT(b.velocity().x, 20.0f * 0.98f);
}

struct LockCase {
    RigidbodyConstraints lock;
    int axis;         // an axis held
    bool rotation;    // a rotation lock (else position)
    // Two locked rotation axes leave only turns about the third, so that third axis must stay put.
    // A single rotation lock holds no body axis still, hence -1 for it.
    int uprightAxis;  // a body axis that must keep its world direction, or -1
};

class Locks : public ::testing::TestWithParam<LockCase> {};

TEST_P(Locks, HoldAgainstVelocityForceAndImpact) {
    const LockCase c = GetParam();
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& box = f.Box("Box", {0, 0, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.constraints = c.lock;
    // A step runs with the lock set before anything pushes the body.
    f.Steps(1);
    rb.SetVelocity({3, 3, 3});
    rb.SetAngularVelocity({2, 2, 2});
    rb.AddForceAtPosition({50, 50, 50}, {0.5f, 0.5f, 0.5f});
    // A second box flies into a corner of the locked one.
    auto& hammer = f.Box("Hammer", {-3, -3, -3});
    // At 8 against the 3 given to the box along each axis, the hammer gains on it from diagonally
    // behind.
    hammer.GetComponent<Rigidbody>()->SetVelocity({8, 8, 8});
    bool moved = false;
    for (int i = 0; i < 80; ++i) {
        f.Steps(1);
        if (c.rotation) {
            // Checked after each step, because a spin that came and went within the run would not
            // show at the end. ASSERT stops at the first step that breaks the lock.
            ASSERT_NEAR(rb.angularVelocity()[c.axis], 0.0f, 1e-5f) << "step " << i;
        }
        // Without this a body that ignored every push would pass the lock checks. Even with one
        // position axis held, the other two are free to move.
        moved = moved || glm::length(rb.velocity()) > 0.5f;
    }
    EXPECT_TRUE(moved);  // the pushes did arrive
    if (c.uprightAxis >= 0) {
        // The comparisons turn into 0 or 1, so uprightAxis 1 gives (0, 1, 0).
        const glm::vec3 axisDir = glm::vec3(c.uprightAxis == 0, c.uprightAxis == 1, c.uprightAxis == 2);
        EXPECT_GT(glm::dot(box.transform().rotation() * axisDir, axisDir), 0.9999f);
    }
    if (!c.rotation) {
        // The box started at 0 on each axis, so a held coordinate must still be 0.
        EXPECT_NEAR(box.transform().position()[c.axis], 0.0f, 1e-4f);
        EXPECT_NEAR(rb.velocity()[c.axis], 0.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, Locks,
                         ::testing::Values(LockCase{RigidbodyConstraints::FreezePositionX, 0, false, -1},
                                           LockCase{RigidbodyConstraints::FreezePositionY, 1, false, -1},
                                           LockCase{RigidbodyConstraints::FreezePositionZ, 2, false, -1},
                                           LockCase{RigidbodyConstraints::FreezeRotationY, 1, true, -1},
                                           LockCase{RigidbodyConstraints::FreezeRotationX |
                                                        RigidbodyConstraints::FreezeRotationZ,
                                                    0, true, 1},
                                           LockCase{RigidbodyConstraints::FreezeRotation, 2, true, 0}));

TEST(Rigidbody, LiftingALockLetsTheBodyTurnAgain) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& rb = *f.Box("Box", {0, 0, 0}).GetComponent<Rigidbody>();
    rb.constraints = RigidbodyConstraints::FreezeRotationY;
    f.Steps(1);
    rb.SetAngularVelocity({0, 3, 0});
    f.Steps(1);
    EXPECT_FLOAT_EQ(rb.angularVelocity().y, 0.0f);
    // The step after this line runs with the lock gone before the spin is given again; the same 3
    // rad/s that was wiped out above must now survive.
    rb.constraints = RigidbodyConstraints::None;
    f.Steps(1);
    rb.SetAngularVelocity({0, 3, 0});
    f.Steps(1);
    EXPECT_GT(rb.angularVelocity().y, 2.5f);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesABox) {
    PhysicsFixture f;
    f.Ground();
    auto& pusher = f.Box("Pusher", {0, 0.5f, 0});
    auto& prb = *pusher.GetComponent<Rigidbody>();
    prb.isKinematic = true;
    auto& box = f.Box("Box", {1.5f, 0.5f, 0});
    f.Steps(10);
    for (int i = 0; i < 100; ++i) {
        // The transform is written directly, not the velocity: a kinematic body takes its motion
        // from its object.
        pusher.transform().localPosition.x += 0.05f;  // 2.5 m/s, as a tween would
        f.Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 5.0f, 1e-4f);  // physics never moves it
    // The pusher ends at 5 and the centres of two touching unit boxes are 1 apart, so the box
    // should be near 6; 5.9 leaves room for a slight overlap.
    EXPECT_GT(box.transform().position().x, 5.9f);
    EXPECT_NEAR(prb.velocity().x, 2.5f, 0.05f);  // the velocity Bullet derives from the motion
}

TEST(Rigidbody, KinematicPlatformCarriesABoxUp) {
    PhysicsFixture f;
    auto& platform = f.engine.CreateObject("Platform");
    platform.AddComponent<BoxCollider>().size = {6, 1, 6};
    platform.AddComponent<Rigidbody>().isKinematic = true;
    auto& box = f.Box("Box", {0, 1.0f, 0});
    // The platform's top is at 0.5, so the box starts resting on it with its centre at 1.0. These
    // steps let the contact settle before the lift begins.
    f.Steps(30);
    for (int i = 0; i < 100; ++i) {
        platform.transform().localPosition.y += 0.02f;
        f.Steps(1);
    }
    // 100 steps of 0.02 raise the platform by 2, and the box must go from 1.0 to 3.0 with it.
    EXPECT_NEAR(box.transform().position().y, 3.0f, 0.1f);
}

TEST(Rigidbody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& box = f.Box("Box", {0, 0, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.SetVelocity({0, 0, 4});
    f.Steps(5);
    // Added to the current position, so the 0.4 m travelled in the five steps is kept: 5 * 0.02 *
    // 4.
    box.transform().localPosition += glm::vec3(0, 2, 5);
    f.Steps(1);
    EXPECT_NEAR(box.transform().position().y, 2.0f, 1e-4f);
    // The last 0.08 is the step after the move, run at the kept 4 m/s.
    EXPECT_NEAR(box.transform().position().z, 0.4f + 5.0f + 0.08f, 1e-3f);
    EXPECT_NEAR(rb.velocity().z, 4.0f, 1e-4f);
}

TEST(Rigidbody, ImmovableForAMomentWhileBeingMovedKeepsTheSpeed) {
    // A crashed opponent: made immovable, moved to a checkpoint and released inside one report.
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& box = f.Box("Car", {0, 0, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.SetVelocity({0, 0, 12});
    f.Steps(3);
    // No step runs between setting this and clearing it, so the change must not cost the body its
    // velocity.
    rb.isKinematic = true;
    box.transform().localPosition = {50, 0, 0};
    rb.isKinematic = false;
    f.Steps(1);
    EXPECT_NEAR(box.transform().position().x, 50.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 12.0f, 1e-3f);
}

TEST(Rigidbody, ImmovableBodyStopsAndStaysWhereItIs) {
    PhysicsFixture f;
    auto& box = f.Box("Car", {0, 5, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.SetVelocity({3, 0, 0});
    f.Steps(5);
    const glm::vec3 at = box.transform().position();
    rb.isKinematic = true;
    f.Steps(50);
    // At the 3 m/s it had, the body would have gone 3 m in these 50 steps, besides falling.
    EXPECT_NEAR(glm::distance(box.transform().position(), at), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-4f);
}

TEST(Rigidbody, ForceModesTable) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    struct Case {
        // Force and Acceleration act over the step, so they scale with 0.02; Impulse and
        // VelocityChange act at once. Force and Impulse are divided by the mass: 0.1, 0.2, 5 and
        // 10 m/s in table order.
        ForceMode mode;
        float expectedSpeed;  // after one step, 2 kg body, push of 10
    } cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                 {ForceMode::Acceleration, 10.0f * 0.02f},
                 {ForceMode::Impulse, 10.0f / 2.0f},
                 {ForceMode::VelocityChange, 10.0f}};
    int i = 0;
    for (const Case& c : cases) {
        // Earlier bodies stay in the world, so each new one stands 5 further along x and is pushed
        // along z, clear of the others.
        auto& rb = *f.Box("B" + std::to_string(i), {static_cast<float>(i) * 5, 0, 0}, 2.0f)
                        .GetComponent<Rigidbody>();
        f.Steps(1);
        rb.AddForce({0, 0, 10}, c.mode);
        f.Steps(1);
        EXPECT_NEAR(rb.velocity().z, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        ++i;
    }
}

TEST(Rigidbody, CentreOfMassBelowTheBoxKeepsItUpright) {
    PhysicsFixture f;
    f.Ground();
    auto& box = f.engine.CreateObject("Tall");
    box.transform().localPosition = {0, 1.0f, 0};
    box.transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    box.AddComponent<BoxCollider>().size = {0.5f, 2.0f, 0.5f};
    auto& rb = box.AddComponent<Rigidbody>();
    // The bottom face is at -1, so the centre of mass lies 0.1 above it. From there the box tips
    // over only past about 68 degrees; with the centre in the middle the limit would be about 14,
    // and the 30 degree start would topple it.
    rb.centerOfMass = {0, -0.9f, 0};
    f.Steps(300);
    EXPECT_GT(glm::dot(box.transform().up(), glm::vec3(0, 1, 0)), 0.99f);
}

TEST(Rigidbody, VelocityBeforeTheFirstStepIsKept) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& o = f.engine.CreateObject("Late");
    auto& rb = o.AddComponent<Rigidbody>();
    // Set while the object has no collider yet; the value has to last until the first step.
    rb.SetVelocity({1, 2, 3});
    o.AddComponent<SphereCollider>();
    f.Steps(1);
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-5f);
    EXPECT_NEAR(o.transform().position().z, 0.06f, 1e-4f);
}

TEST(Rigidbody, PhysicsRunsInScaledFixedSteps) {
    struct Case {
        float timeScale;
        int frames;
        // Frames are 1/60 s, so 60 of them at scale 0.5 make 0.5 s, or 25 steps of 0.02 s.
        std::size_t steps;
    } cases[] = {{1.0f, 60, 50}, {0.5f, 60, 25}, {0.1f, 120, 10}, {0.0f, 60, 0}};
    for (const Case& c : cases) {
        PhysicsFixture f;
        auto& box = f.Box("Box", {0, 10, 0});
        f.engine.time.timeScale = c.timeScale;
        f.engine.Frames(c.frames);
        // One step either way is allowed for time left over between frames and steps.
        EXPECT_NEAR(static_cast<double>(f.world.stepCount()), static_cast<double>(c.steps), 1.0)
            << c.timeScale;
        if (c.timeScale == 0.0f) {
            // With no step run, the box in the air must not have fallen at all.
            EXPECT_FLOAT_EQ(box.transform().position().y, 10.0f);
        }
    }
}

TEST(Rigidbody, DeactivatedBodyLeavesTheWorldAndComesBackAtItsObject) {
    PhysicsFixture f;
    f.Ground();
    auto& box = f.Box("Box", {0, 3, 0});
    f.engine.Frames(5);
    // The ground is in the scene too but does not count as a body.
    EXPECT_EQ(f.world.bodyCount(), 1u);
    box.SetActive(false);
    EXPECT_EQ(f.world.bodyCount(), 0u);
    // Moved while out of the world: the body must return here, not where it left, and then drop
    // from 1 to rest at 0.5.
    box.transform().localPosition = {10, 1, 0};
    box.SetActive(true);
    f.engine.Frames(120);
    EXPECT_NEAR(box.transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace hw
