/*
 * Runs twin scenes side by side, one in Bullet's btDiscreteDynamicsWorld and one in DynamicsWorld,
 * and requires bounds and body positions to agree to the last bit. One template builds both from
 * the same random seed, so an index means the same object in each. Moves and re-adds are applied
 * to both, both are stepped, and then bounds, body origins and the number of overlapping pairs are
 * compared. A second test checks, in one scene alone, the bounds an object gets on its first step
 * after being added.
 */
#include "engine/physics/dynamics_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/physics_records.h"

namespace hw::detail {
namespace {

// Compares x, y and z as raw bytes and leaves out the unused fourth float. Unlike ==, this tells
// 0.0 from -0.0, so it is stricter than comparing values.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// The same scene in Bullet's own world and in ours, built and moved alike: scenery and triggers of
// our own (with records), an object of no record, and falling boxes that hit them.
template <class WorldType>
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldType world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<ColliderRecord>> records;
    std::vector<std::unique_ptr<btCollisionObject>> foreign;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btCollisionObject*> order;  // everything, in the order it was added

    explicit Scene(bool ours) : ours(ours) {
        // By default Bullet recomputes the bounds of all objects each step; with false it does so
        // only for active ones.
        world.setForceUpdateAllAabbs(false);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-12, 12), size(0.2f, 2.0f);
        AddOwn({0, -1, 0}, {20, 1, 20}, false);
        for (int i = 0; i < 30; ++i)
            AddOwn({across(random), size(random), across(random)}, {size(random), size(random), size(random)},
                   i % 3 == 0);
        auto& shape = *shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
        // This object gets no user pointer, so nothing leads from it to a record, unlike those
        // made by AddOwn. It keeps Bullet's default static flag.
        auto& loose = *foreign.emplace_back(std::make_unique<btCollisionObject>());
        loose.setCollisionShape(&shape);
        loose.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5, 0.5f, 5)));
        world.addCollisionObject(&loose);
        order.push_back(&loose);
        for (int i = 0; i < 12; ++i) {
            auto& box = *shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            btVector3 inertia;
            box.calculateLocalInertia(1, inertia);
            auto& motion = *motions.emplace_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(across(random), 4 + i, across(random)))));
            auto& body = *bodies.emplace_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1, &motion, &box, inertia)));
            body.setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&body);
            order.push_back(&body);
        }
    }

    void AddOwn(const btVector3& at, const btVector3& half, bool trigger) {
        auto& shape = *shapes.emplace_back(std::make_unique<btBoxShape>(half));
        auto& rec = *records.emplace_back(std::make_unique<ColliderRecord>());
        rec.trigger = trigger;
        rec.object = std::make_unique<btCollisionObject>();
        btCollisionObject& obj = *rec.object;
        obj.setCollisionShape(&shape);
        obj.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        obj.setUserPointer(&rec);
        if (trigger) {
            // Replaces the default static flag: overlaps are still found but push nothing, and the
            // object counts as moved by hand. Kept awake, it stays among the objects whose bounds
            // Bullet recomputes each step.
            obj.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
            obj.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        world.addCollisionObject(&obj);
        // Adding gives the broadphase the shape's plain bounds, without the contact margin an
        // update puts on, so they must count as out of date until the next step.
        rec.boundsCurrent = false;
        order.push_back(&obj);
    }

    /// Moves one of our objects as the physics layer does: a new place, then its bounds at once.
    void Move(std::size_t i, const btVector3& by) {
        btCollisionObject& obj = *records[i]->object;
        btTransform t = obj.getWorldTransform();
        t.setOrigin(t.getOrigin() + by);
        obj.setWorldTransform(t);
        // Chosen at compile time, since Bullet's own world has no UpdateBounds to call.
        if constexpr (std::is_same_v<WorldType, DynamicsWorld>)
            world.UpdateBounds(obj);
        else
            world.updateSingleAabb(&obj);
    }

    /// Takes one of our objects out and puts it back, as a rebuilt collider is.
    void ReAdd(std::size_t i) {
        btCollisionObject& obj = *records[i]->object;
        world.removeCollisionObject(&obj);
        world.addCollisionObject(&obj);
        records[i]->boundsCurrent = false;
        // The list stays in order of adding. Both scenes re-add alike, so index i still means the
        // same object in each.
        std::erase(order, &obj);
        order.push_back(&obj);
    }

    bool ours;
};

TEST(DynamicsWorld, CarriedOverBoundsLeaveTheBroadphaseAndTheStepAsBulletsOwn) {
    Scene<btDiscreteDynamicsWorld> bullet(false);
    Scene<DynamicsWorld> ours(true);
    for (int step = 0; step < 240; ++step) {
        // Moves come at steps 3, 10, 17 and so on, often enough to reach all 31 own objects. At
        // step 10, for example, object 10 shifts by -0.1 in x and 0.03 in z.
        if (step % 7 == 3) {
            const btVector3 by(0.05f * static_cast<float>(step % 5) - 0.1f, 0, 0.03f);
            bullet.Move(static_cast<std::size_t>(step % 31), by);
            ours.Move(static_cast<std::size_t>(step % 31), by);
        }
        // Happens at steps 20, 70, 120, 170 and 220, to objects 7, 5, 3, 1 and 12. A flag left set
        // from before the removal would show up as differing bounds.
        if (step % 50 == 20) {
            bullet.ReAdd(static_cast<std::size_t>(step % 13));
            ours.ReAdd(static_cast<std::size_t>(step % 13));
        }
        // With zero substeps Bullet advances by exactly the given time in one step and carries no
        // remainder to the next call.
        bullet.world.stepSimulation(1.0f / 50, 0, 1.0f / 50);
        ours.world.stepSimulation(1.0f / 50, 0, 1.0f / 50);
        ASSERT_EQ(bullet.order.size(), ours.order.size());
        for (std::size_t i = 0; i < bullet.order.size(); ++i) {
            const btBroadphaseProxy* a = bullet.order[i]->getBroadphaseHandle();
            const btBroadphaseProxy* b = ours.order[i]->getBroadphaseHandle();
            ASSERT_TRUE(SameBits(a->m_aabbMin, b->m_aabbMin) && SameBits(a->m_aabbMax, b->m_aabbMax))
                << "object " << i << " at step " << step;
        }
        for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
            const btTransform& a = bullet.bodies[i]->getWorldTransform();
            const btTransform& b = ours.bodies[i]->getWorldTransform();
            ASSERT_TRUE(SameBits(a.getOrigin(), b.getOrigin())) << "body " << i << " at step " << step;
        }
        const auto& pa = bullet.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        const auto& pb = ours.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        ASSERT_EQ(pa.size(), pb.size()) << "at step " << step;
    }
    int current = 0;
    // The comparisons above would also pass if bounds were worked out afresh each step, so the
    // flags are checked too. The last move is at step 234, which leaves later steps to settle
    // them.
    for (const auto& rec : ours.records) current += rec->boundsCurrent;
    EXPECT_EQ(current, static_cast<int>(ours.records.size())) << "every own object's bounds carried over";
}

TEST(DynamicsWorld, BoundsOfAnObjectJustAddedAreWorkedOutWithTheContactMargin) {
    Scene<DynamicsWorld> scene(true);
    btCollisionObject& obj = *scene.records[0]->object;
    const btVector3 before = obj.getBroadphaseHandle()->m_aabbMin;
    scene.world.stepSimulation(1.0f / 50, 0, 1.0f / 50);
    btVector3 min, max;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), min, max);
    // Object 0 is the ground, reaching 20 to each side, so its lower x goes from -20 when added to
    // -20.02 with Bullet's default margin of 0.02.
    EXPECT_FLOAT_EQ(obj.getBroadphaseHandle()->m_aabbMin.x(), min.x() - gContactBreakingThreshold);
    EXPECT_NE(obj.getBroadphaseHandle()->m_aabbMin.x(), before.x());
    EXPECT_TRUE(scene.records[0]->boundsCurrent);
}

}  // namespace
}  // namespace hw::detail
