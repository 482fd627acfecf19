/*
 * Builds objects with colliders and bodies through the engine, steps the physics and checks where
 * things come to rest, which body a collider belongs to, and what rays, sphere casts and overlaps
 * report. The fixture owns the engine and the physics world, so each test starts from an empty
 * one. Expected heights follow from the shapes' dimensions, with a tolerance for contact settling.
 * Tests that move scenery run at least one step before they ask where it is.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/constants.hpp>

#include "engine/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw {
namespace {

using testing::PhysicsFixture;

// Builds a square at height 0 centred on the origin, with two triangles per cell. FlatGrid(20, 60)
// has cells 3 wide, 21 × 21 = 441 vertices and 800 triangles. The cell count is a divisor and must
// not be zero.
MeshPtr FlatGrid(int cells, float size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "grid";
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->positions.push_back({-size / 2 + x * step, 0.0f, -size / 2 + z * step});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Vertices are stored row by row along x, so adding row moves one step along z. With
            // four cells, the first square becomes {0, 5, 1} and {1, 5, 6}, both wound so that
            // their normals point up.
            const std::uint32_t i = static_cast<std::uint32_t>(z * (cells + 1) + x);
            const std::uint32_t row = static_cast<std::uint32_t>(cells + 1);
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    return mesh;
}

struct RestCase {
    const char* name;
    std::function<void(GameObject&)> addShape;
    float restHeight;  // of the object's origin above the ground
};

class RestingHeight : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestingHeight, OnBoxAndOnTriangleMeshGround) {
    for (bool meshGround : {false, true}) {
        // A new fixture for each kind of ground, so the box ground and the mesh never hold the
        // shape up together.
        PhysicsFixture f;
        if (meshGround) {
            auto& g = f.engine.CreateObject("Track");
            g.AddComponent<MeshCollider>().mesh = FlatGrid(20, 60);
        } else {
            f.Ground();
        }
        auto& o = f.engine.CreateObject("Shape");
        // Slightly off the origin, where the grid has a vertex, so the shape does not come down
        // exactly on it.
        o.transform().localPosition = {0.3f, 3, -0.2f};
        GetParam().addShape(o);
        o.AddComponent<Rigidbody>();
        f.Steps(250);
        EXPECT_NEAR(o.transform().position().y, GetParam().restHeight, 0.05f)
            << GetParam().name << " mesh " << meshGround;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingHeight,
    ::testing::Values(RestCase{"box",
                               [](GameObject& o) {
                                   o.AddComponent<BoxCollider>().size = {1, 0.6f, 2};
                               },
                               0.3f},
                      RestCase{"sphere",
                               [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 0.4f; }, 0.4f},
                      RestCase{"capsule lying along x",
                               [](GameObject& o) {
                                   auto& c = o.AddComponent<CapsuleCollider>();
                                   c.radius = 0.3f;
                                   c.height = 2.0f;
                                   // Lying along x, the capsule rests on its side, so its radius
                                   // sets the height and its length plays no part.
                                   c.direction = 0;
                               },
                               0.3f},
                      RestCase{"hull",
                               [](GameObject& o) {
                                   o.AddComponent<ConvexHullCollider>().points = {
                                       {-0.5f, -0.25f, -1}, {0.5f, -0.25f, -1}, {-0.5f, -0.25f, 1},
                                       {0.5f, -0.25f, 1},   {-0.5f, 0.25f, -1}, {0.5f, 0.25f, -1},
                                       {-0.5f, 0.25f, 1},   {0.5f, 0.25f, 1}};
                               },
                               0.27f},
                      RestCase{"offset box",
                               [](GameObject& o) {
                                   auto& b = o.AddComponent<BoxCollider>();
                                   // Raised by half its own unit height, the box has its underside
                                   // level with the object's origin, which therefore comes to rest
                                   // at 0.
                                   b.center = {0, 0.5f, 0};
                               },
                               0.0f},
                      RestCase{"scaled box",
                               [](GameObject& o) {
                                   // The object's scale applies to the collider: a unit box
                                   // doubled has a half height of 1.
                                   o.transform().localScale = {2, 2, 2};
                                   o.AddComponent<BoxCollider>();
                               },
                               1.0f}));

TEST(Collider, ChildCollidersJoinTheirParentsBody) {
    PhysicsFixture f;
    f.Ground();
    auto& car = f.engine.CreateObject("Car");
    car.transform().localPosition = {0, 2, 0};
    car.AddComponent<Rigidbody>();
    auto& left = car.AddChild("Left");
    left.transform().localPosition = {-1, 0, 0};
    left.AddComponent<BoxCollider>();
    auto& right = car.AddChild("Right");
    right.transform().localPosition = {1, 0, 0};
    right.AddComponent<BoxCollider>();
    f.Steps(200);
    // The two child boxes count as parts of the car's one body. Were they separate, they would
    // show up as static colliders next to the ground.
    EXPECT_EQ(f.world.bodyCount(), 1u);
    EXPECT_EQ(f.world.staticColliderCount(), 1u);  // only the ground
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(left.GetComponent<Collider>()->attachedRigidbody(), car.GetComponent<Rigidbody>());
    // Both halves hold the car up, so it stays level.
    EXPECT_GT(glm::dot(car.transform().up(), glm::vec3(0, 1, 0)), 0.999f);
}

TEST(Collider, ColliderAddedBeforeItsBodyStillJoinsIt) {
    PhysicsFixture f;
    f.Ground();
    auto& o = f.engine.CreateObject("Late");
    o.transform().localPosition = {0, 3, 0};
    o.AddComponent<SphereCollider>();
    f.Steps(1);
    // With no body yet, the sphere counts as scenery beside the ground. Adding the Rigidbody has
    // to take it out of that count again.
    EXPECT_EQ(f.world.staticColliderCount(), 2u);
    o.AddComponent<Rigidbody>();
    f.Steps(200);
    EXPECT_EQ(f.world.staticColliderCount(), 1u);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
}

TEST(Collider, RemovingTheBodyLeavesTheColliderAsScenery) {
    PhysicsFixture f;
    auto& o = f.Box("Crate", {0, 5, 0});
    f.Steps(10);
    const float y = o.transform().position().y;
    // With its body disabled, the crate must stop falling at once and stay solid: its height no
    // longer changes, and it is counted as a static collider.
    o.GetComponent<Rigidbody>()->SetEnabled(false);
    f.Steps(50);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    EXPECT_EQ(f.world.staticColliderCount(), 1u);
    auto& ball = f.engine.CreateObject("Ball");
    ball.transform().localPosition = {0, y + 3, 0};
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    f.Steps(200);
    // Half the crate plus the ball's radius, 0.5 + 0.5, above the crate's centre.
    EXPECT_NEAR(ball.transform().position().y, y + 1.0f, 0.05f);  // rests on the crate
}

TEST(Collider, MovedSceneryCollidesWhereItNowIs) {
    PhysicsFixture f;
    auto& wall = f.engine.CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size = {1, 10, 10};
    // Puts the wall into the physics world at the origin first, so the move below is one of
    // scenery already registered.
    f.Steps(1);
    wall.transform().localPosition = {10, 0, 0};
    f.world.SetGravity({0, 0, 0});
    auto& box = f.Box("Box", {5, 0, 0});
    box.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    f.Steps(100);
    // The wall is 1 thick and centred at 10, so its near face is at 9.5; the unit box is stopped
    // with its centre half a unit short of that.
    EXPECT_LT(box.transform().position().x, 9.0f);
}

// Colliders that share their parents are checked one after another: a move of a shared parent is seen
// by every one of them, a move of one's own object by that one only.
TEST(Collider, RestingSiblingsFollowTheirSharedParentsAndTheirOwnMoves) {
    PhysicsFixture f;
    auto& stand = f.engine.CreateObject("Stand");
    auto& arm = stand.AddChild("Arm");
    std::vector<GameObject*> decks;
    for (int i = 0; i < 4; ++i) {
        auto& deck = arm.AddChild("Deck");
        // The decks stand at x = 10, 13, 16 and 19 and are 2 wide, so a gap of 1 keeps a ray meant
        // for one from touching the next.
        deck.transform().localPosition = {10.0f + 3.0f * static_cast<float>(i), 0, 0};
        deck.AddComponent<BoxCollider>().size = {2, 1, 2};
        decks.push_back(&deck);
    }
    // Looks straight down from y = 20 and returns the height of the first surface. A miss gives
    // -100, below anything the ray could reach.
    auto topAt = [&](float x, float z) {
        RaycastHit hit;
        return f.world.Raycast({x, 20, z}, {0, -1, 0}, 40, hit) ? hit.point.y : -100.0f;
    };
    f.Steps(50);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(topAt(10.0f + 3.0f * static_cast<float>(i), 0), 0.5f, 1e-4f);
    stand.transform().localPosition = {0, 5, 0};
    f.Steps(1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(topAt(10.0f + 3.0f * static_cast<float>(i), 0), 5.5f, 1e-4f) << i;
    f.Steps(20);
    // Only this deck moves. Its old place at x = 16 must be empty afterwards, and the other three
    // must be left where they are.
    decks[2]->transform().localPosition.z = 10;
    f.Steps(1);
    EXPECT_EQ(topAt(16, 0), -100.0f) << "the moved one has gone from its old place";
    EXPECT_NEAR(topAt(16, 10), 5.5f, 1e-4f);
    for (int i : {0, 1, 3}) EXPECT_NEAR(topAt(10.0f + 3.0f * static_cast<float>(i), 0), 5.5f, 1e-4f) << i;
    // Half a turn about y takes (x, z) to (-x, -z): the decks at 10 and 19 go to -10 and -19, and
    // the one at (16, 10) goes to (-16, -10).
    arm.transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    f.Steps(1);
    EXPECT_NEAR(topAt(-10, 0), 5.5f, 1e-4f) << "all of them turned with the arm";
    EXPECT_NEAR(topAt(-19, 0), 5.5f, 1e-4f);
    EXPECT_NEAR(topAt(-16, -10), 5.5f, 1e-4f);
}

// Scenery that has stood still for many steps is found where it is once it, or anything above it,
// moves, turns, changes scale or changes parent.
struct SceneryMove {
    const char* name;
    std::function<void(GameObject& stand, GameObject& arm, GameObject& deck, GameObject& other)> move;
    float x;       // where the deck now is
    float top;     // the height of its top face
    bool oldSpot;  // still something under the ray at the old place
};

class RestingSceneryMoved : public ::testing::TestWithParam<SceneryMove> {};

TEST_P(RestingSceneryMoved, IsHitWhereItNowIs) {
    PhysicsFixture f;
    auto& stand = f.engine.CreateObject("Stand");
    auto& arm = stand.AddChild("Arm");
    arm.transform().localPosition = {10, 0, 0};
    auto& deck = arm.AddChild("Deck");
    deck.AddComponent<BoxCollider>().size = {2, 1, 2};
    auto& other = f.engine.CreateObject("Other");
    other.transform().localPosition = {-20, 0, 0};
    // Enough quiet steps for the deck to count as resting before the move.
    f.Steps(50);
    RaycastHit hit;
    ASSERT_TRUE(f.world.Raycast({10, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    GetParam().move(stand, arm, deck, other);
    f.Steps(1);
    ASSERT_TRUE(f.world.Raycast({GetParam().x, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider, deck.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, GetParam().top, 1e-4f);
    // A ray down at the first position must miss, unless the deck still covers that spot, as it
    // does when it only grows taller.
    EXPECT_EQ(f.world.Raycast({10, 10, 0}, {0, -1, 0}, 20, hit), GetParam().oldSpot);
}

INSTANTIATE_TEST_SUITE_P(Collider, RestingSceneryMoved,
                         ::testing::Values(SceneryMove{"ItsOwnObject",
                                                       [](auto&, auto&, GameObject& deck, auto&) {
                                                           // Adds to the arm's own 10, which puts the deck at x
                                                           // = 20.
                                                           deck.transform().localPosition = {10, 0, 0};
                                                       },
                                                       20, 0.5f, false},
                                           SceneryMove{"ItsParent",
                                                       [](auto&, GameObject& arm, auto&, auto&) {
                                                           arm.transform().localPosition = {20, 0, 0};
                                                       },
                                                       20, 0.5f, false},
                                           SceneryMove{"ItsGrandparentTurns",
                                                       [](GameObject& stand, auto&, auto&, auto&) {
                                                           // The arm sits 10 along x from the stand, so half a
                                                           // turn swings it and its deck to x = -10.
                                                           stand.transform().localRotation = glm::angleAxis(
                                                               glm::pi<float>(), glm::vec3(0, 1, 0));
                                                       },
                                                       -10, 0.5f, false},
                                           SceneryMove{"ItsParentScales",
                                                       [](auto&, GameObject& arm, auto&, auto&) {
                                                           // Only the height grows: the half height of 0.5
                                                           // becomes 1.5, and the deck stays where it was.
                                                           arm.transform().localScale = {1, 3, 1};
                                                       },
                                                       10, 1.5f, true},
                                           SceneryMove{"ANewParent",
                                                       [](auto&, auto&, GameObject& deck, GameObject& other) {
                                                           // With false the deck keeps its local position of
                                                           // zero, so it lands exactly on the new parent at x =
                                                           // -20.
                                                           deck.SetParent(&other, false);
                                                       },
                                                       -20, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Collider, BrokenMeshDataIsReportedAndSkipped) {
    PhysicsFixture f;
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so it is removed again before that vector goes out of
    // scope. Quiet mode is on meanwhile, yet the sink is still expected to receive the warnings.
    const int sink = PlatformLog::AddSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Warning) warnings.emplace_back(m);
    });
    PlatformLog::SetQuiet(true);
    auto bad = FlatGrid(4, 20);
    // The grid has 25 vertices, so 9999 is out of range. With the two indices after it, it forms
    // one extra broken triangle behind the good ones.
    bad->indices.push_back(9999);
    bad->indices.push_back(0);
    bad->indices.push_back(1);
    auto& track = f.engine.CreateObject("Track");
    track.AddComponent<MeshCollider>().mesh = bad;
    auto& empty = f.engine.CreateObject("Empty");
    // No mesh is set at all, which is the second kind of broken data.
    empty.AddComponent<MeshCollider>();
    auto& ball = f.engine.CreateObject("Ball");
    ball.transform().localPosition = {1, 2, 1};
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    f.Steps(150);
    PlatformLog::SetQuiet(false);
    PlatformLog::RemoveSink(sink);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);  // the good triangles still hold it
    // One warning for each broken collider, in the order they were made, however many steps run.
    // The check is fatal because the next lines index the vector.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Track"), std::string::npos);
    EXPECT_NE(warnings[1].find("Empty"), std::string::npos);
}

TEST(Collider, RefreshAppliesChangedFields) {
    PhysicsFixture f;
    f.Ground();
    auto& o = f.Box("Box", {0, 0.5f, 0});
    f.Steps(50);
    // The box rests with its centre at 0.5, so at three times the height it reaches 1.0 into the
    // ground. It has to be pushed up until its centre is at half its new height, 1.5.
    o.GetComponent<BoxCollider>()->size = {1, 3, 1};
    o.GetComponent<BoxCollider>()->Refresh();
    f.Steps(150);
    EXPECT_NEAR(o.transform().position().y, 1.5f, 0.05f);
}

TEST(PhysicsQueries, RaycastSkipsTheCastersBodyAndTriggers) {
    PhysicsFixture f;
    f.Ground();
    auto& car = f.Box("Car", {0, 3, 0});
    auto& gate = f.Trigger("Gate", {0, 1.5f, 0}, {3, 1, 3});
    auto* rb = car.GetComponent<Rigidbody>();
    RaycastHit hit;
    QueryFilter filter;
    ASSERT_TRUE(f.world.Raycast({0, 6, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, car.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, rb);
    // From y = 6 down to the car's top at 3.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // With the car ignored, the ray passes on to the ground 6 below. The gate lies in between but
    // is a trigger, and those are skipped until the filter asks for them.
    filter.ignoreBody = rb;
    ASSERT_TRUE(f.world.Raycast({0, 6, 0}, {0, -1, 0}, 10, hit, filter));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The ground has no Rigidbody, so a hit on it must leave this null and not keep the car's from
    // the earlier query.
    EXPECT_EQ(hit.rigidbody, nullptr);
    filter.hitTriggers = true;
    ASSERT_TRUE(f.world.Raycast({0, 6, 0}, {0, -1, 0}, 10, hit, filter));
    EXPECT_EQ(hit.collider->gameObject().name, gate.name);
    EXPECT_FALSE(f.world.Raycast({0, 6, 0}, {0, 1, 0}, 10, hit, filter));
}

// All three boxes belong to one body, so the hit has to be traced back from the part of the
// compound shape to the child that owns it. The parts stand at x = 0, 2 and 4.
TEST(PhysicsQueries, RaycastNamesTheChildColliderOfACompoundBody) {
    PhysicsFixture f;
    f.world.SetGravity({0, 0, 0});
    auto& car = f.engine.CreateObject("Car");
    car.AddComponent<Rigidbody>();
    for (int i = 0; i < 3; ++i) {
        auto& part = car.AddChild("Part" + std::to_string(i));
        part.transform().localPosition = {static_cast<float>(i) * 2.0f, 0, 0};
        part.AddComponent<BoxCollider>();
    }
    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        ASSERT_TRUE(f.world.Raycast({i * 2.0f, 5, 0}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Part" + std::to_string(i));
        EXPECT_EQ(hit.rigidbody, car.GetComponent<Rigidbody>());
    }
}

TEST(PhysicsQueries, RaycastAllSphereCastAndOverlap) {
    PhysicsFixture f;
    f.Ground();
    f.Box("A", {0, 2, 0});
    f.Box("B", {0, 5, 0});
    // Hits come back nearest first: B's top at 5.5, A's at 2.5, then the ground.
    auto hits = f.world.RaycastAll({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "B");
    EXPECT_EQ(hits[1].collider->gameObject().name, "A");
    EXPECT_EQ(hits[2].collider->gameObject().name, "Ground");
    RaycastHit hit;
    // A ray beside the boxes misses them, a fat sphere along it does not.
    EXPECT_TRUE(f.world.Raycast({0.8f, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    // The boxes end at x = 0.5 and the ray runs at 0.8, a gap of 0.3 that the sphere's radius of
    // 0.5 bridges.
    ASSERT_TRUE(f.world.SphereCast({0.8f, 10, 0}, 0.5f, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "B");
    // The sphere spans y = 1.4 to 2.6, clear of the ground at 0 and of B, which begins at 4.5.
    auto near = f.world.OverlapSphere({0, 2, 0}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject().name, "A");
}

}  // namespace
}  // namespace hw
