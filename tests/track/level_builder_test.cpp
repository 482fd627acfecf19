#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/track/course_layout.h"
#include "content/track/level_builder.h"
#include "content/track/track_mesh.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/spawner_helper.h"
#include "track/hazard_gate.h"

namespace highwire {
namespace {

// Everything tagged `tag` inside a subtree, active or not.
void Collect(hw::GameObject& o, const std::string& tag, std::vector<hw::GameObject*>& out) {
    if (o.tag() == tag) out.push_back(&o);
    for (auto& c : o.children()) Collect(*c, tag, out);
}
std::vector<hw::GameObject*> Tagged(hw::GameObject& root, const std::string& tag) {
    std::vector<hw::GameObject*> out;
    Collect(root, tag, out);
    return out;
}

struct BuiltLevel {
    hw::Engine engine;
    hw::GameObject* root = nullptr;

    explicit BuiltLevel(int number) {
        hw::PhysicsWorld::Of(engine);
        auto& levels = engine.CreateObject("Levels");
        root = &BuildLevelShell(levels, number);
        root->SetActive(true);
        engine.Frame();
    }
    explicit BuiltLevel(LevelData data) {
        hw::PhysicsWorld::Of(engine);
        auto& levels = engine.CreateObject("Levels");
        root = &BuildLevelShell(levels, std::move(data));
        root->SetActive(true);
        engine.Frame();
    }
    WaypointPath& Path(const std::string& name) {
        auto* o = root->FindChild("Paths")->FindChild(name);
        EXPECT_TRUE(o) << name;
        return *o->GetComponent<WaypointPath>();
    }
    /// Distance along the centre line of the nearest point to an object.
    float Along(const hw::GameObject& o) {
        return Path("PlayerWayPoint").Closest(o.transform().position()).distance;
    }
    std::vector<std::string> TagsBelow(glm::vec3 from, float depth) {
        hw::QueryFilter filter;
        filter.hitTriggers = true;
        std::vector<std::string> tags;
        for (auto& hit : hw::PhysicsWorld::Of(engine).RaycastAll(from, {0, -1, 0}, depth, filter))
            tags.push_back(hit.collider->gameObject().tag());
        return tags;
    }
};

TEST(LevelShell, IsInactiveAndEmptyUntilItWakes) {
    hw::Engine engine;
    auto& levels = engine.CreateObject("Levels");
    for (int n = 1; n <= 12; ++n) BuildLevelShell(levels, n);
    ASSERT_EQ(levels.childCount(), 12u);
    for (int n = 1; n <= 12; ++n) {
        hw::GameObject* shell = levels.GetChild(n - 1);
        EXPECT_FALSE(shell->activeSelf());
        EXPECT_EQ(shell->childCount(), 0u) << "level " << n << " was built before it woke";
        EXPECT_FALSE(shell->GetComponent<LevelBuilder>()->built());
    }
    levels.GetChild(4)->SetActive(true);
    EXPECT_TRUE(levels.GetChild(4)->GetComponent<LevelBuilder>()->built());
    EXPECT_GT(levels.GetChild(4)->childCount(), 0u);
    EXPECT_FALSE(levels.GetChild(3)->GetComponent<LevelBuilder>()->built());
    // Switching it off and on again does not build a second course.
    const size_t children = levels.GetChild(4)->childCount();
    levels.GetChild(4)->SetActive(false);
    levels.GetChild(4)->SetActive(true);
    EXPECT_EQ(levels.GetChild(4)->childCount(), children);
}

TEST(LevelShell, TimeLimitsComeFromTheLevelFiles) {
    hw::Engine engine;
    for (int n = 1; n <= 12; ++n) {
        const int limit = LevelTimeLimit(engine, n);
        EXPECT_GE(limit, 60) << n;
        EXPECT_LE(limit, 300) << n;
    }
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, CarriesEveryTaggedPartTheRaceNeeds) {
    BuiltLevel level(GetParam());
    hw::GameObject& root = *level.root;
    ASSERT_FALSE(root.GetComponent<LevelBuilder>()->level().fallback);
    for (const char* tag : {"PlayerPos", "LeftSidePos", "RightSidePos", "LeftWayPoint", "MissionClear"})
        EXPECT_EQ(Tagged(root, tag).size(), 1u) << tag;
    EXPECT_EQ(level.engine.FindWithTag("PlayerPos"), Tagged(root, "PlayerPos")[0]);

    // The left opponent's path is tagged; a driver without a path takes the right-hand one.
    auto* firstPath = level.engine.FindObjectOfType<WaypointPath>();
    ASSERT_TRUE(firstPath);
    EXPECT_EQ(firstPath->gameObject().name, "RightWayPoint");
    EXPECT_GE(Tagged(root, "LeftWayPoint")[0]->GetComponent<WaypointPath>()->count(), 20u);
    EXPECT_FALSE(firstPath->closed);

    // Checkpoints in track order, each with its triggers and two lane slots.
    auto* spawner = root.GetComponent<SpawnerHelper>();
    ASSERT_TRUE(spawner);
    ASSERT_GE(spawner->Checkpoints.size(), 2u);
    float last = -1.0f;
    for (auto& h : spawner->Checkpoints) {
        hw::GameObject* cp = h.get();
        ASSERT_TRUE(cp);
        ASSERT_GE(cp->childCount(), 4u);
        EXPECT_EQ(cp->GetChild(0)->tag(), "CheckPoint");
        EXPECT_EQ(cp->GetChild(3)->tag(), "AICheckpoint");
        const glm::vec3 left = cp->GetChild(1)->transform().position(),
                        right = cp->GetChild(2)->transform().position();
        EXPECT_LT(glm::dot(left - cp->transform().position(), cp->transform().right()), -1.5f);
        EXPECT_GT(glm::dot(right - cp->transform().position(), cp->transform().right()), 1.5f);
        const float d = level.Along(*cp);
        EXPECT_GT(d, last);
        last = d;
        // A respawned car on a level that locks turning reaches an unlock a few metres on.
        bool unlocked = false;
        for (auto* u : Tagged(root, "UnFreeze")) {
            const float ahead = level.Along(*u) - d;
            unlocked = unlocked || (ahead > 0.0f && ahead < 10.0f);
        }
        EXPECT_TRUE(unlocked) << cp->name;
    }

    // The course is solid under the centre line wherever it has a deck, and a fall anywhere ends in a
    // "GameOver" volume.
    WaypointPath& centre = level.Path("PlayerWayPoint");
    int solid = 0;
    // The last point is the far end of the run-out, where the deck stops.
    for (size_t i = 0; i + 1 < centre.count(); ++i) {
        const glm::vec3 p = centre.WorldPoint(i);
        hw::RaycastHit hit;
        if (hw::PhysicsWorld::Of(level.engine).Raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, 4.0f, hit))
            ++solid;
        else
            ADD_FAILURE() << "no deck under point " << i << " at " << p.x << " " << p.y << " " << p.z;
        const auto tags = level.TagsBelow(p - glm::vec3(0, 2, 0), 200.0f);
        EXPECT_NE(std::find(tags.begin(), tags.end(), "GameOver"), tags.end())
            << "no fall zone under point " << i;
    }
    EXPECT_EQ(solid, static_cast<int>(centre.count()) - 1);

    // Every hazard has what wrecks a car and a stop zone for the opponents.
    for (auto* gate : level.engine.FindObjectsOfType<HazardGate>()) {
        EXPECT_TRUE(gate->stopZone) << gate->gameObject().name;
        EXPECT_EQ(gate->stopZone->tag(), "AICarStop");
        if (gate->gameObject().name != "Platform") {
            EXPECT_FALSE(Tagged(gate->gameObject(), "Hurdles").empty()) << gate->gameObject().name;
        }
    }
    for (auto* gift : Tagged(root, "Gift")) {
        ASSERT_GE(gift->childCount(), 1u);
        EXPECT_FALSE(gift->GetChild(0)->activeSelf());
    }
    // Turning is unlocked on the start straight, before the first curve.
    auto unlocks = Tagged(root, "UnFreeze");
    for (auto* u : Tagged(root, "UnFreezeRotation")) unlocks.push_back(u);
    float first = 1e9f;
    for (auto* u : unlocks) first = std::min(first, level.Along(*u));
    EXPECT_LT(first, 40.0f);
}

// Wheels feel every fold of the deck: the two triangles of each facet of the driving surface lie
// almost flat to each other, also where a curve banks in and out.
TEST_P(EveryLevel, TheDrivingSurfaceHasNoFolds) {
    BuiltLevel level(GetParam());
    const LevelData& data = level.root->GetComponent<LevelBuilder>()->level();
    const CourseLayout course = LayOutCourse(data);
    for (size_t p = 0; p < data.pieces.size(); ++p) {
        if (!IsSurface(data.pieces[p].type)) continue;
        const hw::MeshPtr mesh = DeckCollisionMesh(course, data, p);
        float worst = 0.0f;
        auto normal = [&](size_t t) {
            const glm::vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
                            c = mesh->positions[mesh->indices[t + 2]];
            return glm::normalize(glm::cross(b - a, c - a));
        };
        // Quads are two consecutive triangles.
        for (size_t t = 0; t + 5 < mesh->indices.size(); t += 6) {
            const glm::vec3 n0 = normal(t), n1 = normal(t + 3);
            if (n0.y < 0.7f) continue;  // sides and ends
            worst = std::max(worst, glm::degrees(std::acos(std::clamp(glm::dot(n0, n1), -1.0f, 1.0f))));
        }
        EXPECT_LT(worst, 1.5f) << "piece " << p << " (" << PieceTypeName(data.pieces[p].type) << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 13));

TEST(FirstLevel, CarriesTheGuidedPromptsInOrder) {
    BuiltLevel level(1);
    auto nos = Tagged(*level.root, "NosTutorial");
    auto slide = Tagged(*level.root, "SlideTutorial");
    auto unfreeze = Tagged(*level.root, "UnFreezeRotation");
    ASSERT_EQ(nos.size(), 1u);
    ASSERT_EQ(slide.size(), 1u);
    ASSERT_EQ(unfreeze.size(), 1u);
    EXPECT_LT(level.Along(*unfreeze[0]), level.Along(*nos[0]));
    EXPECT_LT(level.Along(*nos[0]), level.Along(*slide[0]));
}

LevelPiece Piece(PieceType type, float length, float rise = 0.0f) {
    LevelPiece p;
    p.type = type;
    p.length = length;
    p.rise = rise;
    return p;
}

LevelData Fixture() {
    LevelData level;
    level.file = "fixture";
    level.timeLimit = 60;
    LevelPiece start = Piece(PieceType::Start, 30);
    LevelPiece straight = Piece(PieceType::Straight, 60);
    straight.items.push_back({ItemType::Checkpoint, 5});
    straight.items.push_back({ItemType::Press, 40, 0, 8, 4, 3});
    LevelPiece ramp = Piece(PieceType::Ramp, 16, 2);
    LevelPiece gap = Piece(PieceType::Gap, 10, -1);
    LevelPiece landing = Piece(PieceType::Landing, 16, -1);
    LevelPiece finish = Piece(PieceType::Finish, 40);
    level.pieces = {start, straight, ramp, gap, landing, finish};
    return level;
}

TEST(FixtureCourse, TheGapIsOpenAndTheRampLipStandsHigh) {
    BuiltLevel level(Fixture());
    auto& world = hw::PhysicsWorld::Of(level.engine);
    const LevelData& data = level.root->GetComponent<LevelBuilder>()->level();
    ASSERT_EQ(data.pieces.size(), 6u);
    // Along +z from the origin: start 0..30, straight 30..90, ramp 90..106, gap 106..116, landing.
    hw::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 50, 60}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, data.startHeight, 0.05f);
    ASSERT_TRUE(world.Raycast({0, 50, 105.9f}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, data.startHeight + 2.0f, 0.1f);
    EXPECT_FALSE(world.Raycast({0, 50, 111}, {0, -1, 0}, 24, hit))
        << "something solid in the gap at " << hit.point.y;
    ASSERT_TRUE(world.Raycast({0, 50, 117}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, data.startHeight + 1.0f, 0.2f);
    // Off the side of the deck there is nothing but the fall zone.
    EXPECT_FALSE(world.Raycast({8, 50, 60}, {0, -1, 0}, 200, hit));
    EXPECT_NE(std::find(level.TagsBelow({8, 50, 60}, 200).begin(), level.TagsBelow({8, 50, 60}, 200).end(),
                        "GameOver"),
              level.TagsBelow({8, 50, 60}, 200).end());
}

// Whenever the gate says the way stays clear for s seconds, the press head stays out of a car's way
// for those s seconds; and the way is clear often enough to get through.
TEST(FixtureCourse, ThePressGateNeverPromisesATimeThePressBreaks) {
    BuiltLevel level(Fixture());
    auto gates = level.engine.FindObjectsOfType<HazardGate>();
    ASSERT_EQ(gates.size(), 1u);
    HazardGate& gate = *gates[0];
    hw::GameObject* head = gate.solid.get();
    ASSERT_TRUE(head);
    const float deck = gate.gameObject().transform().position().y;
    struct Sample {
        double time;
        float safe;
        bool danger;
        bool zone;
    };
    std::vector<Sample> samples;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        level.engine.Frame();
        const bool danger = head->activeSelf() && head->transform().position().y - 1.2f - deck < 1.9f;
        samples.push_back({level.engine.time.time, gate.SafeFor(), danger, gate.stopZone->activeSelf()});
    }
    int open = 0, dangers = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        dangers += s.danger;
        open += s.safe >= gate.commitTime;
        if (s.danger) {
            EXPECT_LT(s.safe, 0.05f) << "danger at " << s.time << " while promised " << s.safe;
        }
        for (size_t k = i + 1; k < samples.size() && samples[k].time < s.time + s.safe - 0.05; ++k)
            if (samples[k].danger) {
                ADD_FAILURE() << "at " << s.time << " promised " << s.safe << " s, danger at "
                              << samples[k].time;
                break;
            }
    }
    EXPECT_GT(dangers, 60) << "the press never came down";
    EXPECT_GT(open, static_cast<int>(samples.size()) / 5) << "the way is almost never clear";
    // The stop zone lets a car roll in only while the way stays clear long enough for a rolling car,
    // and a car standing in it go only once the way stays clear long enough from a standstill (give or
    // take the frame between the gate's update and the animation's step).
    EXPECT_GT(gate.rollTime, 0.5f);
    EXPECT_LT(gate.rollTime, gate.commitTime);
    int mismatches = 0, zoneOn = 0, turnsOn = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        mismatches += s.zone ? s.safe >= gate.commitTime : s.safe < gate.rollTime;
        zoneOn += s.zone;
        if (i > 0 && s.zone && !samples[i - 1].zone) {
            ++turnsOn;
            EXPECT_LT(s.safe, gate.rollTime + 0.05f)
                << "on at " << s.time << " with " << s.safe << " s clear";
        }
    }
    EXPECT_LT(mismatches, static_cast<int>(samples.size()) / 50);
    EXPECT_GT(turnsOn, 2);
    EXPECT_GT(zoneOn, 0);
    EXPECT_LT(zoneOn, static_cast<int>(samples.size()));
}

}  // namespace
}  // namespace highwire
