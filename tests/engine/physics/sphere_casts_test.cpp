/*
 * Checks that sphere casts made together give exactly what the same casts give one by one. Scene
 * builds the fixed surroundings, CompareWithSingleCasts runs a list of casts both ways and returns
 * the single outcomes, and the tests judge those by object name, by count or by change in
 * distance. The table covers chosen situations, a seeded run covers many tilted cars, and the last
 * test changes a mesh between two rounds. Casts must follow a step that has taken in the scene's
 * latest placement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "tests/engine/physics/grid_mesh.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw {
namespace {

using testing::GridMesh;

// A small scene of everything a wheel meets: a flat grid of unit squares (coplanar triangles sharing
// edges, so sweeps tie), a bumpy mesh turned on its side, a crate, the sweeping car's own body, another
// car, and a trigger gate.
struct Scene : testing::PhysicsFixture {
    // The body of the "Car" object, held so that tests can pass it as ignoreBody; the object
    // itself belongs to the engine.
    Rigidbody* car = nullptr;
    Scene() {
        engine.CreateObject("Grid").AddComponent<MeshCollider>().mesh =
            GridMesh(12, 12, [](float, float) { return 0.0f; });
        auto& bumps = engine.CreateObject("Bumps");
        bumps.transform().localPosition = {14, -0.5f, 0};
        bumps.transform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
        bumps.AddComponent<MeshCollider>().mesh =
            GridMesh(16, 12, [](float x, float z) { return 0.8f * std::sin(x * 0.9f) * std::cos(z * 0.7f); });
        auto& crate = engine.CreateObject("Crate");
        crate.transform().localPosition = {-3, 0.5f, 4};
        crate.AddComponent<BoxCollider>();
        auto& own = engine.CreateObject("Car");
        own.transform().localPosition = {2, 0.9f, -3};
        own.AddComponent<BoxCollider>().size = {1.6f, 0.6f, 3.0f};
        car = &own.AddComponent<Rigidbody>();
        // Kinematic, so the car stays hovering at its height through the step and casts meet it at
        // a known place: its top at 1.2, its underside at 0.6.
        car->isKinematic = true;
        auto& other = engine.CreateObject("Other");
        other.transform().localPosition = {-2, 0.9f, -3};
        other.AddComponent<BoxCollider>().size = {1.6f, 0.6f, 3.0f};
        other.AddComponent<Rigidbody>().isKinematic = true;
        Trigger("Gate", {0, 1, 4}, {4, 2, 1});
        // Last, so that the step sees everything above already placed.
        Steps(1);
    }
};

struct Outcome {
    bool found = false;
    // Meaningful only when found is true.
    RaycastHit hit;
};

// Compares field by field, not the whole struct, so that padding bytes cannot matter. memcmp is
// stricter than ==: it tells 0.0 from -0.0. Two misses are equal whatever their hits hold.
bool SameBits(const Outcome& a, const Outcome& b) {
    if (a.found != b.found) return false;
    if (!a.found) return true;
    return std::memcmp(&a.hit.point, &b.hit.point, sizeof a.hit.point) == 0 &&
           std::memcmp(&a.hit.normal, &b.hit.normal, sizeof a.hit.normal) == 0 &&
           std::memcmp(&a.hit.distance, &b.hit.distance, sizeof a.hit.distance) == 0 &&
           a.hit.collider == b.hit.collider && a.hit.rigidbody == b.hit.rigidbody;
}

std::string Name(const Outcome& o) {
    return o.found ? o.hit.collider->gameObject().name : "-";
}

// The casts at once, checked bit for bit against each cast alone; the outcomes, for the case to check.
std::vector<Outcome> CompareWithSingleCasts(Scene& s, const std::vector<SphereCastQuery>& casts,
                                            const QueryFilter& filter) {
    std::vector<RaycastHit> hits(casts.size());
    // A plain array because std::vector<bool> packs its flags and cannot be viewed as a span of
    // bool. new bool[] leaves the flags unset, so SphereCasts has to write one for each cast,
    // misses included.
    std::unique_ptr<bool[]> found(new bool[casts.size()]);
    s.world.SphereCasts(casts, hits, std::span<bool>(found.get(), casts.size()), filter);
    std::vector<Outcome> out;
    for (std::size_t i = 0; i < casts.size(); ++i) {
        Outcome single;
        single.found = s.world.SphereCast(casts[i].origin, casts[i].radius, casts[i].direction,
                                          casts[i].maxDistance, single.hit, filter);
        Outcome batch{found[i], hits[i]};
        // EXPECT rather than ASSERT, so that one run reports each cast that differs.
        EXPECT_TRUE(SameBits(batch, single))
            << "cast " << i << ": together " << Name(batch) << " at " << batch.hit.distance << ", alone "
            << Name(single) << " at " << single.hit.distance;
        // The single outcome is returned, so the callers' tables judge the lone cast, and the
        // comparison above ties the batch to it.
        out.push_back(single);
    }
    return out;
}

struct CastCase {
    const char* name;
    std::vector<SphereCastQuery> casts;
    bool ignoreCar;
    bool hitTriggers;
    // In the order of casts and of the same length.
    std::vector<std::string> expected;  // what each cast hits ("-": nothing)
};

// With the defaults, a ball starting at height 1 touches the grid after 1 - 0.35 = 0.65, well
// within its length of 2.
SphereCastQuery Down(glm::vec3 from, float radius = 0.35f, float length = 2.0f) {
    return {from, radius, {0, -1, 0}, length};
}

class SphereCastsCases : public ::testing::TestWithParam<CastCase> {};

TEST_P(SphereCastsCases, GiveEachCastItsOwnHit) {
    const CastCase& k = GetParam();
    Scene s;
    QueryFilter filter;
    if (k.ignoreCar) filter.ignoreBody = s.car;
    filter.hitTriggers = k.hitTriggers;
    const auto out = CompareWithSingleCasts(s, k.casts, filter);
    // Must stop the test on a mismatch, since the loop below indexes expected by out's size.
    ASSERT_EQ(out.size(), k.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(Name(out[i]), k.expected[i]) << k.name << " " << i;
}

// Makes (kSlant, -kSlant, 0) a unit vector pointing 45 degrees down, since 0.5 + 0.5 = 1, so that
// the length of the cast is a true distance.
const float kSlant = std::sqrt(0.5f);

// The expected names follow from the heights in Scene. Over the gate, a ball from 3 meets its top
// at 2 after 0.65, before the grid at 2.65; the gate ends at x = -2, so the ball at -3 reaches the
// crate either way. A ball from 3 with length 1 stops with its underside at 1.65 and finds
// nothing. Zero direction, radius or length must count as a miss, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SphereCastsCases,
    ::testing::Values(
        CastCase{
            "four wheels on the grid",
            {Down({-0.8f, 1, -1.3f}), Down({0.8f, 1, -1.3f}), Down({-0.8f, 1, 1.3f}), Down({0.8f, 1, 1.3f})},
            true,
            false,
            {"Grid", "Grid", "Grid", "Grid"}},
        // Straight down on a corner and on edges several triangles share: equal hits, the first met wins.
        CastCase{"on shared corners and edges",
                 {Down({0, 1, 0}), Down({1, 1, 0.5f}), Down({0.5f, 1, 0.5f}), Down({-2, 1, 3})},
                 true,
                 false,
                 {"Grid", "Grid", "Grid", "Grid"}},
        CastCase{"two wheels over one triangle",
                 {Down({0.2f, 1, 0.3f}), Down({0.25f, 1, 0.3f}), Down({0.2f, 1, 0.3f}, 0.2f)},
                 true,
                 false,
                 {"Grid", "Grid", "Grid"}},
        CastCase{"the car's own body is passed through",
                 {Down({1.5f, 2, -3}), Down({2.5f, 2, -2}), Down({-2, 2, -3})},
                 true,
                 false,
                 {"Grid", "Grid", "Other"}},
        CastCase{"unless the filter keeps it",
                 {Down({1.5f, 2, -3}), Down({2.5f, 2, -2}), Down({-2, 2, -3})},
                 false,
                 false,
                 {"Car", "Car", "Other"}},
        CastCase{"triggers only when asked",
                 {Down({0, 3, 4}, 0.35f, 4), Down({-3, 3, 4}, 0.35f, 4)},
                 true,
                 false,
                 {"Grid", "Crate"}},
        CastCase{"triggers when asked",
                 {Down({0, 3, 4}, 0.35f, 4), Down({-3, 3, 4}, 0.35f, 4)},
                 true,
                 true,
                 {"Gate", "Crate"}},
        CastCase{"nothing in reach, or nothing to sweep",
                 {Down({30, 1, 30}),
                  Down({0, 3, 0}, 0.35f, 1.0f),
                  {{0, 1, 0}, 0.35f, {0, 0, 0}, 2},
                  Down({0, 1, 0}, 0.0f),
                  Down({0, 1, 0}, 0.35f, 0.0f)},
                 true,
                 false,
                 {"-", "-", "-", "-", "-"}},
        CastCase{"slanted onto the bumps, a wheel already touching",
                 {{{14, 2, 0}, 0.4f, {kSlant, -kSlant, 0}, 4},
                  {{16, 2, 1}, 0.4f, {0, -1, 0}, 4},
                  Down({0.5f, 0.2f, 0.5f}, 0.35f, 1.0f)},
                 true,
                 false,
                 {"Bumps", "Bumps", "Grid"}},
        CastCase{"more casts than one walk takes",
                 {Down({-5, 1, -5}), Down({-4, 1, -5}), Down({-3, 1, -5}), Down({-2, 1, -5}),
                  Down({-1, 1, -5}), Down({0, 1, -5}), Down({1, 1, -5}), Down({2, 1, -5}), Down({3, 1, -5}),
                  Down({-3, 3, 4}, 0.35f, 4), Down({40, 1, 0})},
                 true,
                 false,
                 {"Grid", "Grid", "Grid", "Grid", "Grid", "Grid", "Grid", "Grid", "Grid", "Crate", "-"}}),
    [](const ::testing::TestParamInfo<CastCase>& info) {
        // Test names may hold only letters, digits and underscores, so "the car's" becomes
        // "the_car_s". They must also stay distinct after this: two cases may not differ in
        // punctuation alone.
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
        return name;
    });

// Seeded cars all over the scene, tilted and turned, their four wheels cast at once: every wheel gets
// what its own cast gets, bit for bit.
TEST(SphereCasts, SeededCarsGetTheirWheelsOwnHits) {
    Scene s;
    QueryFilter filter;
    filter.ignoreBody = s.car;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> alongX(-7, 20), alongZ(-6, 6), height(0.2f, 1.4f),
        tilt(-0.5f, 0.5f), turn(0, 6.3f);
    int hits = 0, onMesh = 0;
    for (int n = 0; n < 400; ++n) {
        // The tilt is applied first, then the turn about the vertical. The tilt axis always has 1
        // as its x, so normalizing it never divides by zero.
        const glm::quat rot = glm::angleAxis(turn(random), glm::vec3(0, 1, 0)) *
                              glm::angleAxis(tilt(random), glm::normalize(glm::vec3(1, 0, tilt(random))));
        const glm::vec3 centre{alongX(random), height(random), alongZ(random)};
        const glm::vec3 up = rot * glm::vec3(0, 1, 0);
        std::vector<SphereCastQuery> wheels;
        for (int w = 0; w < 4; ++w) {
            // w % 2 picks the side and w / 2 the end: w = 1 gives (0.8, -0.2, -1.3) and w = 2
            // gives (-0.8, -0.2, 1.3), in the car's own frame.
            const glm::vec3 attach =
                centre + rot * glm::vec3(w % 2 ? 0.8f : -0.8f, -0.2f, w / 2 ? 1.3f : -1.3f);
            // The start is raised by half the radius and the length grows by the same 0.175, so
            // the ball's centre still ends 0.6 below the attachment point.
            wheels.push_back({attach + up * 0.175f, 0.35f, -up, 0.6f + 0.175f});
        }
        for (const Outcome& o : CompareWithSingleCasts(s, wheels, filter)) {
            hits += o.found;
            // The && also guards the collider, which is read only for a hit.
            onMesh += o.found && o.hit.collider->shape() == ColliderShape::Mesh;
        }
        // One differing car is enough to report; without this, up to 400 could fill the log.
        if (HasFailure()) break;
    }
    // Out of 1600 wheels. The comparison alone would also pass if both ways missed every time, so
    // these counts make sure that real hits, and hits on meshes, were compared.
    EXPECT_GT(hits, 600) << "the seeded cars should often stand on something";
    EXPECT_GT(onMesh, 500);
}

// Wheels keep each mesh triangle's plane once they have met it; a mesh built again (here at a new
// scale, which tilts every bump) is swept against the planes of its new triangles.
TEST(SphereCasts, AMeshBuiltAgainIsSweptAsItStandsNow) {
    Scene s;
    std::vector<SphereCastQuery> wheels;
    // Eight balls in a slanting row from x = 9.5 to 18.6, over the bumps centred at x = 14. Their
    // undersides start at 2.65, clear of the bumps even after scaling: 0.8 * 2.5 - 0.5 puts the
    // highest at 1.5 or lower.
    for (int i = 0; i < 8; ++i)
        wheels.push_back({{9.5f + 1.3f * i, 3.0f, -2.0f + 0.6f * i}, 0.35f, {0.1f, -1, 0.05f}, 5.0f});
    // Needed for more than its distances: this round makes the wheels meet the old triangles, so
    // that planes have been kept when the mesh changes.
    const auto before = CompareWithSingleCasts(s, wheels, {});
    GameObject* bumps = s.engine.Find("Bumps");
    ASSERT_NE(bumps, nullptr);
    bumps->transform().localScale = {1.0f, 2.5f, 1.0f};
    // The step takes in the new scale; the second round must come after it.
    s.Steps(1);
    const auto after = CompareWithSingleCasts(s, wheels, {});
    int onBumps = 0, moved = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        // Only wheels that land on the bumps now are counted; the flat grid did not change.
        if (!after[i].found || after[i].hit.collider->gameObject().name != "Bumps") continue;
        ++onBumps;
        // A wheel counts as moved if it found nothing before or if its distance changed by more
        // than a millimetre.
        moved += !before[i].found || std::abs(before[i].hit.distance - after[i].hit.distance) > 1e-3f;
    }
    // Agreement between batch and single casts would not show planes stale in both, so the landing
    // distances themselves must be seen to change.
    EXPECT_GE(onBumps, 4);
    EXPECT_GE(moved, 3) << "the new scale should move where the wheels land";
}

}  // namespace
}  // namespace hw
