/*
 * Checks one shared walk of many casts through Bullet's tree broadphase against Bullet's own
 * rayTest, run for each cast separately. World fills both trees; the test then makes 500 random
 * groups of one to eight casts. Split gathers what the shared walk reports for each cast, Recorder
 * what rayTest reports, and the two lists must agree in content and order. Each cast points to its
 * Recorder's cached ray values, so the recorders have to outlive both passes.
 */
#include "engine/physics/broadphase_casts.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace hw::detail {
namespace {

using Proxies = std::vector<const btBroadphaseProxy*>;

// A ray's cached direction inverse, signs and length, set up as the sphere casts set theirs up; it
// records the proxies rayTest hands it.
struct Recorder : btBroadphaseRayCallback {
    Recorder(const btVector3& from, const btVector3& to) {
        const btVector3 span = to - from;
        // A span of no length cannot be normalized, so it gets a zero direction instead.
        const btVector3 dir = span.fuzzyZero() ? btVector3(0, 0, 0) : span.normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge finite inverse instead of a division by zero: direction
            // (0, 0, 1) gives (large, large, 1), with all signs 0.
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so this is the length of the span, or 0 for a cast that
        // goes nowhere.
        m_lambda_max = dir.dot(span);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        met.push_back(proxy);
        return true;
    }
    Proxies met;
};

struct Split : BroadphaseLeaves {
    std::vector<Proxies> perCast;
    explicit Split(std::size_t n) : perCast(n) {}
    // Bit i of the mask stands for cast i: a mask of 5 adds the proxy to the lists of casts 0 and
    // 2.
    void Leaf(std::uint32_t casts, btBroadphaseProxy& proxy) override {
        for (std::size_t i = 0; i < perCast.size(); ++i)
            if (casts >> i & 1u) perCast[i].push_back(&proxy);
    }
};

// A world of boxes, big and small: a few moved between steps, the rest static and asleep, so that the
// broadphase keeps both of its trees, one for what moves and one for what stands still.
struct World {
    // The order of these members matters: the later ones take pointers to the earlier ones, and
    // destruction runs in reverse.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    World() {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> across(-30, 30), height(-2, 6), size(0.1f, 3.0f);
        // Boxes at rest do not get their bounds refreshed on each step, so they can settle in the
        // second tree.
        world.setForceUpdateAllAabbs(false);
        Add({0, -1, 0}, {40, 1, 40});  // the ground, around every start point
        for (int i = 0; i < 80; ++i)
            Add({across(random), height(random), across(random)}, {size(random), size(random), size(random)});
        // Bullet keeps new and moved proxies in its first tree and passes those left alone to the
        // second as detection steps go by. Boxes 1 to 19 move on each step and so stay in the
        // first.
        for (int step = 0; step < 60; ++step) {
            for (int i = 1; i < 20; ++i) {
                btTransform t = objects[i]->getWorldTransform();
                t.getOrigin() += btVector3(0.5f, 0, 0.25f);
                objects[i]->setWorldTransform(t);
                world.updateSingleAabb(objects[i].get());
            }
            world.performDiscreteCollisionDetection();
        }
    }
    ~World() {
        // Runs before any member is destroyed, so the world lets go of the objects while they and
        // the broadphase still exist.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Add(const btVector3& at, const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Tested before the object is stored, so the size is its index: 0 to 19 stay movable, and
        // the remaining 61 of the 81 are static and asleep.
        if (objects.size() >= 20) {
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING);
        }
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
};

BroadphaseCast Cast(const btVector3& from, const btVector3& to, float r) {
    return {from, to, btVector3(-r, -r, -r), btVector3(r, r, r), nullptr};
}

TEST(BroadphaseCasts, MeetTheProxiesOfBulletsOwnRayTestsInTheirOrder) {
    World w;
    ASSERT_NE(w.broadphase.m_sets[0].m_root, nullptr);
    ASSERT_NE(w.broadphase.m_sets[1].m_root, nullptr) << "both trees should hold boxes";
    std::mt19937 random(8);
    std::uniform_real_distribution<float> across(-32, 32), height(-1, 7), unit(-1, 1), radius(0, 0.6f);
    BroadphaseStack stack;
    int met = 0;
    for (int g = 0; g < 500; ++g) {
        // Mostly groups of wheels going down together; now and then long rays across, straight along
        // an axis, or of no length at all.
        const btVector3 centre(across(random), height(random), across(random));
        btVector3 dir(unit(random) * 0.2f, -1, unit(random) * 0.2f);
        if (g % 4 == 0) dir = btVector3(unit(random), unit(random), unit(random));
        if (g % 9 == 0) dir = btVector3(0, 0, 1);
        // The length goes by the group number apart from the direction: group 36 runs 40 units
        // straight along z, group 9 only one.
        float length = g % 4 == 0 ? 40.0f : 1.0f;
        if (g % 25 == 0) length = 0;
        const float r = radius(random);
        std::vector<BroadphaseCast> casts;
        for (int i = 0; i < 1 + g % 8; ++i) {
            // Casts go in pairs, 0.8 to either side of the centre, with the integer division
            // putting the pairs at z offsets -2.0, -0.7, 0.6 and 1.9.
            const btVector3 from = centre + btVector3(i % 2 ? 0.8f : -0.8f, 0, (i / 2) * 1.3f - 2.0f);
            casts.push_back(Cast(from, from + dir.normalized() * length, r));
        }
        // Held by pointer so that a recorder's address stays the same while the vector grows; the
        // casts keep that address.
        std::vector<std::unique_ptr<Recorder>> own;
        for (auto& c : casts) {
            own.push_back(std::make_unique<Recorder>(c.from, c.to));
            c.ray = own.back().get();
        }
        Split walked(casts.size());
        WalkBroadphaseCasts(w.broadphase, casts, stack, walked);
        for (std::size_t i = 0; i < casts.size(); ++i) {
            w.broadphase.rayTest(casts[i].from, casts[i].to, *own[i], casts[i].aabbMin, casts[i].aabbMax);
            ASSERT_EQ(walked.perCast[i], own[i]->met) << "group " << g << " cast " << i;
            met += static_cast<int>(own[i]->met.size());
        }
    }
    // Two empty lists are equal as well, so this makes sure the comparisons had something to
    // compare.
    EXPECT_GT(met, 800) << "the casts should meet boxes often";
}

}  // namespace
}  // namespace hw::detail
