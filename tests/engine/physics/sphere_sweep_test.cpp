#include "engine/physics/sphere_sweep.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/mesh.h"
#include "tests/engine/physics/grid_mesh.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw {
namespace {

// A triangle on the ground: corners (0,0,0), (4,0,0), (0,0,4).
const glm::vec3 A{0, 0, 0}, B{4, 0, 0}, C{0, 0, 4};

struct SweepCase {
    const char* name;
    glm::vec3 from, motion;
    float radius;
    bool hits;
    float fraction;   // when it hits
    glm::vec3 point;  // on the triangle
    glm::vec3 normal;
};

class SweepSphereTriangleCases : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepSphereTriangleCases, FirstContact) {
    const SweepCase& k = GetParam();
    SphereTriangleHit hit;
    ASSERT_EQ(SweepSphereTriangle(k.from, k.motion, k.radius, A, B, C, 1.0f, hit), k.hits) << k.name;
    if (!k.hits) return;
    EXPECT_NEAR(hit.fraction, k.fraction, 1e-4f) << k.name;
    EXPECT_NEAR(glm::distance(hit.point, k.point), 0.0f, 1e-3f) << k.name;
    EXPECT_NEAR(glm::dot(hit.normal, k.normal), 1.0f, 1e-4f) << k.name;
    if (hit.fraction == 0) return;
    // At contact the ball just touches the triangle where it says.
    const glm::vec3 centre = k.from + k.motion * hit.fraction;
    EXPECT_NEAR(glm::distance(centre, ClosestPointOnTriangle(centre, A, B, C)), k.radius, 1e-3f) << k.name;
}

const float kSide = std::sqrt(0.5f);  // each x and z part of the long edge's outward unit

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepSphereTriangleCases,
    ::testing::Values(
        SweepCase{"face from above", {1, 3, 1}, {0, -4, 0}, 0.5f, true, 2.5f / 4, {1, 0, 1}, {0, 1, 0}},
        SweepCase{"face from below", {1, -3, 1}, {0, 4, 0}, 0.5f, true, 2.5f / 4, {1, 0, 1}, {0, -1, 0}},
        SweepCase{
            "slanted onto the face", {0, 2, 0}, {2, -2, 2}, 0.5f, true, 0.75f, {1.5f, 0, 1.5f}, {0, 1, 0}},
        // Beside the long edge x + z = 4, the ball comes down on the edge itself.
        // 0.3 beside the long edge x + z = 4 and 0.3 off the corner at the origin: the ball comes down
        // on the edge and on the corner, 0.4 above them.
        SweepCase{"edge",
                  {2 + 0.3f * kSide, 2, 2 + 0.3f * kSide},
                  {0, -3, 0},
                  0.5f,
                  true,
                  (2 - 0.4f) / 3,
                  {2, 0, 2},
                  {0.6f * kSide, 0.8f, 0.6f * kSide}},
        SweepCase{"corner",
                  {-0.18f, 2, -0.24f},
                  {0, -3, 0},
                  0.5f,
                  true,
                  (2 - 0.4f) / 3,
                  {0, 0, 0},
                  {-0.36f, 0.8f, -0.48f}},
        SweepCase{
            "sideways into the edge", {2, 0, -2}, {0, 0, 4}, 0.5f, true, 1.5f / 4, {2, 0, 0}, {0, 0, -1}},
        SweepCase{"passes beside", {-1, 2, -1}, {0, -4, 0}, 0.5f, false, 0, {}, {}},
        SweepCase{"stops short", {1, 3, 1}, {0, -2, 0}, 0.5f, false, 0, {}, {}},
        SweepCase{"level above the face", {1, 1, 1}, {2, 0, 0}, 0.5f, false, 0, {}, {}},
        SweepCase{"touching and moving in", {1, 0.3f, 1}, {0, -1, 0}, 0.5f, true, 0, {1, 0, 1}, {0, 1, 0}},
        SweepCase{"touching and moving out", {1, 0.3f, 1}, {0, 1, 0}, 0.5f, false, 0, {}, {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(SweepSphereTriangle, ContactNoEarlierThanTheLimitIsNotReported) {
    SphereTriangleHit hit;
    EXPECT_TRUE(SweepSphereTriangle({1, 3, 1}, {0, -4, 0}, 0.5f, A, B, C, 0.7f, hit));
    EXPECT_FALSE(SweepSphereTriangle({1, 3, 1}, {0, -4, 0}, 0.5f, A, B, C, 0.6f, hit));
}

TEST(SweepSphereTriangle, TriangleWithoutAreaIsMetAsItsLine) {
    SphereTriangleHit hit;
    ASSERT_TRUE(SweepSphereTriangle({1, 2, 1}, {0, -3, 0}, 0.5f, {0, 0, 0}, {1, 0, 1}, {2, 0, 2}, 1.0f, hit));
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// Passing over the edges and corners of a triangle out of the ball's reach changes no answer, bit for
// bit: not for balls grazing an edge or a corner by a hair, nor for a neighbour in the plane of the
// triangle a wheel lands on, nor for limits set by an earlier triangle's hit.
TEST(SweepSphereTriangle, TheScreenOfEdgesOutOfReachChangesNoAnswer) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1, 1), corner(-4, 4), radius(0.2f, 0.6f),
        fraction(0.05f, 1.0f);
    auto direction = [&] {
        glm::vec3 v;
        do v = {unit(random), unit(random), unit(random)};
        while (glm::dot(v, v) < 0.01f || glm::dot(v, v) > 1.0f);
        return glm::normalize(v);
    };
    const float hairs[] = {0.0f, 1e-7f, 1e-5f, 1e-3f, 3e-3f, 1e-2f, 0.1f, -1e-5f, -1e-3f};
    int compared = 0, hits = 0, misses = 0;
    for (int i = 0; i < 60000; ++i) {
        // A triangle lying about flat, as track is, every fourth one tilted anyhow.
        glm::vec3 a{corner(random), 0.1f * unit(random), corner(random)};
        glm::vec3 b{corner(random), 0.1f * unit(random), corner(random)};
        glm::vec3 c{corner(random), 0.1f * unit(random), corner(random)};
        if (i % 4 == 0) a.y = corner(random), b.y = corner(random), c.y = corner(random);
        const float r = radius(random);
        // A target on the triangle: a corner, a point of an edge or of the face.
        const float u = 0.5f + 0.5f * unit(random), v = 0.5f + 0.5f * unit(random);
        glm::vec3 target;
        switch (i % 3) {
            case 0:
                target = i % 2 ? a : b;
                break;
            case 1:
                target = glm::mix(a, b, u);
                break;
            default:
                target = a + (b - a) * (u * (1 - v)) + (c - a) * (v * u);
                break;
        }
        // Down onto it mostly, as a wheel's sweep goes; the path passes it at the radius and a hair.
        const glm::vec3 motion =
            (i % 5 ? glm::normalize(glm::vec3(0, -1, 0) + 0.3f * direction()) : direction()) *
            (0.3f + 1.5f * (0.5f + 0.5f * unit(random)));
        glm::vec3 side = glm::cross(motion, direction());
        if (glm::dot(side, side) < 1e-6f) continue;
        side = glm::normalize(side);
        const float hair = hairs[i % std::size(hairs)];
        const float at = 0.5f + 0.5f * unit(random);
        const glm::vec3 from = target + side * (r * (1 + hair)) - motion * at;
        // Every limit: the whole sweep, a random one and one just above or at an answer of its own.
        SphereTriangleHit first;
        const bool firstHit = detail::SweepSphereTriangleUnscreened(from, motion, r, a, b, c, 1.0f, first);
        const float limits[] = {1.0f, fraction(random), firstHit ? first.fraction : 0.5f,
                                firstHit ? std::nextafter(first.fraction, 2.0f) : 0.7f};
        for (const float limit : limits) {
            SphereTriangleHit full, screened, planed;
            const bool fullHit = detail::SweepSphereTriangleUnscreened(from, motion, r, a, b, c, limit, full);
            const bool screenedHit = SweepSphereTriangle(from, motion, r, a, b, c, limit, screened);
            // With the plane kept from before, as a mesh keeps it.
            const bool planedHit =
                SweepSphereTriangle(from, motion, r, a, b, c, PlaneOf(a, b, c), limit, planed);
            ASSERT_EQ(screenedHit, fullHit) << "case " << i << " limit " << limit;
            ASSERT_EQ(planedHit, fullHit) << "case " << i << " limit " << limit;
            if (planedHit) {
                ASSERT_EQ(std::memcmp(&planed, &screened, sizeof planed), 0) << "case " << i;
            }
            ++compared;
            if (!fullHit) {
                ++misses;
                continue;
            }
            ++hits;
            ASSERT_EQ(screened.fraction, full.fraction) << "case " << i;
            ASSERT_EQ(screened.point, full.point) << "case " << i;
            ASSERT_EQ(screened.normal, full.normal) << "case " << i;
        }
    }
    // Both answers came up often enough to mean something.
    EXPECT_GT(hits, compared / 5);
    EXPECT_GT(misses, compared / 5);
}

// The world's sphere cast against a bumpy triangle mesh agrees with Bullet's own convex sweep of the
// same triangles, over a few hundred seeded sweeps from every side.
TEST(SweepSphereTriangle, WorldSphereCastAgreesWithBulletsConvexSweep) {
    constexpr int N = 24;
    constexpr float Size = 24.0f;
    auto height = [](float x, float z) { return 1.2f * std::sin(x * 0.6f) * std::cos(z * 0.45f); };
    const auto mesh = testing::GridMesh(N, Size, height);

    testing::PhysicsFixture f;
    auto& track = f.engine.CreateObject("Track");
    track.transform().localPosition = {3, -1, 2};
    track.transform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
    track.AddComponent<MeshCollider>().mesh = mesh;

    // Bullet alone, with the same triangles placed the same way.
    std::vector<btScalar> vertices;
    for (auto& p : mesh->positions) vertices.insert(vertices.end(), {p.x, p.y, p.z});
    std::vector<int> indices(mesh->indices.begin(), mesh->indices.end());
    btTriangleIndexVertexArray array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                     static_cast<int>(mesh->positions.size()), vertices.data(),
                                     3 * sizeof(btScalar));
    btBvhTriangleMeshShape shape(&array, true, true);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    const glm::quat q = track.transform().localRotation;
    object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(3, -1, 2)));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld raw(&dispatcher, &broadphase, &config);
    raw.addCollisionObject(&object);
    raw.updateAabbs();

    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-10, 10), up(-4, 6), unit(-1, 1), radius(0.1f, 0.8f),
        length(0.5f, 8.0f);
    int hits = 0, moving = 0, compared = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 from{across(random), up(random), across(random)};
        glm::vec3 dir{unit(random), unit(random) - 0.5f, unit(random)};
        if (glm::length(dir) < 0.1f) continue;
        dir = glm::normalize(dir);
        const float r = radius(random), len = length(random);

        btSphereShape ball(r);
        btCollisionWorld::ClosestConvexResultCallback expected(btVector3(from.x, from.y, from.z),
                                                               btVector3(0, 0, 0));
        const glm::vec3 to = from + dir * len;
        raw.convexSweepTest(&ball,
                            btTransform(btQuaternion::getIdentity(), btVector3(from.x, from.y, from.z)),
                            btTransform(btQuaternion::getIdentity(), btVector3(to.x, to.y, to.z)), expected);
        RaycastHit hit;
        const bool ours = f.world.SphereCast(from, r, dir, len, hit);
        const float bulletDistance = expected.hasHit() ? expected.m_closestHitFraction * len : 0.0f;
        // Bullet's search stops within a millimetre of contact; sweeps ending within that of a contact
        // may go either way.
        if (expected.hasHit() != ours && std::abs((ours ? hit.distance : bulletDistance) - len) < 2e-3f)
            continue;
        ++compared;
        ASSERT_EQ(ours, expected.hasHit()) << "sweep " << i;
        if (!ours) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, bulletDistance, 3e-3f) << "sweep " << i;
        // A ball that starts in the track touches several triangles at once; either may be reported.
        if (hit.distance == 0) continue;
        ++moving;
        const glm::vec3 n{expected.m_hitNormalWorld.x(), expected.m_hitNormalWorld.y(),
                          expected.m_hitNormalWorld.z()};
        EXPECT_GT(glm::dot(hit.normal, glm::normalize(n)), 0.99f) << "sweep " << i;
        const glm::vec3 p{expected.m_hitPointWorld.x(), expected.m_hitPointWorld.y(),
                          expected.m_hitPointWorld.z()};
        EXPECT_LT(glm::distance(hit.point, p), 0.01f) << "sweep " << i;
        EXPECT_EQ(hit.collider, track.GetComponent<MeshCollider>());
    }
    EXPECT_GT(compared, 300);
    EXPECT_GT(hits, 100) << "the seeded sweeps should meet the track often";
    EXPECT_GT(moving, 60) << "and often on their way, not where they start";
}

}  // namespace
}  // namespace hw
