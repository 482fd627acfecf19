/*
 * Checks a path of waypoints as a line measured in metres: length, point and direction at a
 * distance, nearest place to a position, and lookups of segments and marked points. Small shapes
 * give results that can be worked out by hand, while a long uneven line compares the faster
 * lookups with plain ones. Closed paths wrap distances and open ones clamp them. Several tests
 * change points or the closed flag and query again in the same frame, so cached lengths must not
 * go stale.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire {
namespace {

// A 100 x 50 rectangle: corners at (0,0), (100,0), (100,50), (0,50); 300 m round when closed.
WaypointPath& Rectangle(hw::Engine& engine, bool closed) {
    auto& p = engine.CreateObject("Path").AddComponent<WaypointPath>();
    p.SetPoints({{{0, 0, 0}}, {{100, 0, 0}}, {{100, 0, 50}}, {{0, 0, 50}}});
    // Closing adds the 50 m edge from the last corner back to the first, which is the difference
    // between 250 and 300 m.
    p.closed = closed;
    return p;
}

TEST(WaypointPath, LengthAndPointsAlongIt) {
    hw::Engine engine;
    auto& closed = Rectangle(engine, true);
    EXPECT_FLOAT_EQ(closed.Length(), 300.0f);
    struct Case {
        float distance;
        glm::vec3 point;
        glm::vec3 direction;
    } cases[] = {{0, {0, 0, 0}, {1, 0, 0}},     {50, {50, 0, 0}, {1, 0, 0}}, {125, {100, 0, 25}, {0, 0, 1}},
                 {275, {0, 0, 25}, {0, 0, -1}}, {300, {0, 0, 0}, {1, 0, 0}}, {350, {50, 0, 0}, {1, 0, 0}},
                 {-25, {0, 0, 25}, {0, 0, -1}}};
    // Distances outside 0 to 300 wrap on the closed path: 350 lands at 50, and -25 at 275, halfway
    // down the closing edge. At exactly 300 the result is the start with the first edge's
    // direction, not the last one's.
    for (const Case& c : cases) {
        EXPECT_NEAR(glm::distance(closed.PointAt(c.distance), c.point), 0.0f, 1e-3f) << c.distance;
        EXPECT_NEAR(glm::distance(closed.DirectionAt(c.distance), c.direction), 0.0f, 1e-4f) << c.distance;
    }
    auto& open = Rectangle(engine, false);
    EXPECT_FLOAT_EQ(open.Length(), 250.0f);
    EXPECT_NEAR(glm::distance(open.PointAt(400), glm::vec3(0, 0, 50)), 0.0f, 1e-3f);  // clamped at the end
    EXPECT_NEAR(glm::distance(open.PointAt(-10), glm::vec3(0, 0, 0)), 0.0f, 1e-3f);
}

TEST(WaypointPath, ClosestPointAndProgress) {
    hw::Engine engine;
    auto& path = Rectangle(engine, true);
    struct Case {
        glm::vec3 position;
        std::size_t segment;
        float distance;
        float offset;
    } cases[] = {{{30, 2, -4}, 0, 30, std::sqrt(20.0f)},
                 {{104, 0, 10}, 1, 110, 4},
                 {{60, 0, 53}, 2, 190, 3},
                 {{-1, 0, 40}, 3, 260, 1}};
    // Distance is the length up to the segment plus the projection onto it. For (60, 0, 53) that
    // is 100 + 50 + 40 = 190, with an offset of 3. Height counts in the offset: the first case is
    // 2 up and 4 aside, so the square root of 20.
    for (const Case& c : cases) {
        const PathLocation loc = path.Closest(c.position);
        EXPECT_EQ(loc.segment, c.segment);
        EXPECT_NEAR(loc.distance, c.distance, 1e-3f);
        EXPECT_NEAR(loc.offset, c.offset, 1e-3f);
        EXPECT_NEAR(path.Progress(c.position), c.distance / 300.0f, 1e-5f);
    }
}

TEST(WaypointPath, AHintKeepsTheSearchOnTheBranchBeingDriven) {
    hw::Engine engine;
    auto& path = engine.CreateObject("Path").AddComponent<WaypointPath>();
    // A figure of eight: the two diagonals cross at (50, 0, 50).
    path.SetPoints({{{0, 0, 0}}, {{100, 0, 100}}, {{100, 0, 0}}, {{0, 0, 100}}});
    const glm::vec3 nearCrossing{52, 0, 50};
    // The position is about 1.41 m from both diagonals, so nearness alone cannot choose. The free
    // search settles on segment 0, about 72 m along, while the hinted one stays on segment 2,
    // about 311 m along. Without the hint a driver on the second diagonal would seem to jump back
    // by some 239 m.
    const PathLocation free = path.Closest(nearCrossing);
    const PathLocation onSecond = path.Closest(nearCrossing, 2, 0);
    EXPECT_EQ(free.segment, 0u);
    EXPECT_EQ(onSecond.segment, 2u);
    EXPECT_GT(onSecond.distance, path.DistanceAtPoint(2));
}

TEST(WaypointPath, PointsFollowThePathObject) {
    hw::Engine engine;
    auto& path = Rectangle(engine, true);
    path.transform().localPosition = {0, 10, 200};
    engine.Frame();  // world points are read per frame
    EXPECT_NEAR(glm::distance(path.WorldPoint(1), glm::vec3(100, 10, 200)), 0.0f, 1e-4f);
    // The query is in world space: the moved first edge lies at z = 200, so z = 199 is 1 m off it.
    EXPECT_NEAR(path.Closest({50, 10, 199}).offset, 1.0f, 1e-4f);
}

TEST(WaypointPath, NewPointsCountAtOnceAndTheMarkedOnesAreListed) {
    hw::Engine engine;
    auto& path = Rectangle(engine, false);
    EXPECT_FLOAT_EQ(path.Length(), 250.0f);
    EXPECT_TRUE(path.markedPoints().empty());
    // Point 1 is marked by its speed hint and point 2 by its flag alone, with a hint of 0. Points
    // 0 and 3 have neither and must not be listed.
    std::vector<Waypoint> line = {{{0, 0, 0}}, {{0, 0, 40}, 12.0f}, {{0, 0, 80}, 0.0f, true}, {{0, 0, 120}}};
    path.SetPoints(line);
    EXPECT_FLOAT_EQ(path.Length(), 120.0f) << "within the same frame";
    EXPECT_EQ(path.markedPoints(), (std::vector<std::size_t>{1, 2}));
    engine.Frame();
    path.transform().localPosition = {5, 0, 0};
    engine.Frame();
    EXPECT_NEAR(glm::distance(path.WorldPoint(3), glm::vec3(5, 0, 120)), 0.0f, 1e-4f);
    // Clearing the points must also drop the marked list, or it would hold indices into points
    // that are gone.
    path.SetPoints({});
    EXPECT_TRUE(path.markedPoints().empty());
    EXPECT_FLOAT_EQ(path.Length(), 0.0f);
}

TEST(WaypointPath, EmptyAndSinglePointPathsAreSafe) {
    hw::Engine engine;
    auto& path = engine.CreateObject("Path").AddComponent<WaypointPath>();
    EXPECT_FLOAT_EQ(path.Length(), 0.0f);
    // Progress divides by the length in the other tests; here the length is 0, and the result must
    // be 0 and not NaN.
    EXPECT_FLOAT_EQ(path.Progress({5, 0, 5}), 0.0f);
    path.SetPoints({{{3, 0, 4}}});
    engine.Frame();
    // One point makes no segment, yet it is still the nearest place: 3 and 4 m away along the
    // axes, so 5 m. Any distance along the path stays on it.
    EXPECT_NEAR(path.Closest({0, 0, 0}).offset, 5.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(path.PointAt(10), glm::vec3(3, 0, 4)), 0.0f, 1e-4f);
}

// A 2 km line of 300 points with uneven gaps, two points at the same place, every third point marked.
WaypointPath& UnevenLine(hw::Engine& engine) {
    auto& path = engine.CreateObject("Path").AddComponent<WaypointPath>();
    path.closed = false;
    std::vector<Waypoint> points;
    float z = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Waypoint w;
        w.position = {0.0f, 0.0f, z};
        if (i % 3 == 0) w.speedHint = 10.0f;
        points.push_back(w);
        // Gap i lies between points i and i + 1 and runs from 1 to 13 m. The zero gap at 40 puts
        // points 40 and 41 in one place, giving a segment of no length.
        z += i == 40 ? 0.0f : 1.0f + static_cast<float>((i * 7) % 13);
    }
    path.SetPoints(points);
    return path;
}

TEST(WaypointPath, ASearchFromAHintFindsTheSameSegment) {
    hw::Engine engine;
    auto& path = UnevenLine(engine);
    for (bool closed : {false, true}) {
        path.closed = closed;
        // Must be read again after each change of closed, because the closing stretch back along
        // the straight line doubles the length. The distances below include both ends, values
        // beyond them and the doubled point, and one hint, 5000, is past the last point. The
        // unhinted search is the reference, so a hint may change the effort but not the result.
        const float length = path.Length();
        for (float d : {-5.0f, 0.0f, 1.0f, 200.0f, path.DistanceAtPoint(40), path.DistanceAtPoint(41), 777.7f,
                        length - 0.01f, length, length + 3.0f, 2 * length + 10.0f})
            for (std::size_t hint : {0ul, 5ul, 40ul, 41ul, 120ul, 298ul, 299ul, 5000ul})
                EXPECT_EQ(path.SegmentAt(d, hint), path.SegmentAt(d))
                    << "closed " << closed << " at " << d << " from " << hint;
    }
}

TEST(WaypointPath, MarkedAroundHoldsEveryStretchThatMeetsTheSpan) {
    hw::Engine engine;
    auto& path = UnevenLine(engine);
    const auto& marked = path.markedPoints();
    struct Case {
        float from, to;
    } cases[] = {{0, 30},
                 {-50, 5},
                 {100, 100},
                 {500.5f, 800},
                 {path.Length() - 10, path.Length() + 50},
                 {path.Length() + 5, path.Length() + 20},
                 {-300, -100},
                 {0, path.Length()}};
    for (const Case& c : cases) {
        // The result is a half-open range of positions in the marked list, not of point indices.
        // An empty range has first equal to last.
        const auto [first, last] = path.MarkedAround(c.from, c.to);
        ASSERT_LE(first, last);
        ASSERT_LE(last, marked.size());
        for (std::size_t k = 0; k < marked.size(); ++k) {
            // A marked point's stretch runs from it to the next point, so a span that begins in
            // the middle of a stretch still has to include it.
            const float start = path.DistanceAtPoint(marked[k]);
            const float end = path.DistanceAtPoint(marked[k] + 1);
            const bool meets = end >= c.from && start <= c.to;
            // Between meeting the span and being more than 2 m away, either answer is accepted.
            // For the span 100..100, a stretch ending at 99 may be in or out, but one ending at 97
            // must be out.
            const bool far = end < c.from - 2.0f || start > c.to + 2.0f;
            const bool in = k >= first && k < last;
            if (meets) {
                EXPECT_TRUE(in) << "point " << marked[k] << " for " << c.from << ".." << c.to;
            }
            if (far) {
                EXPECT_FALSE(in) << "point " << marked[k] << " for " << c.from << ".." << c.to;
            }
        }
    }
    path.closed = true;  // stretches wrap: every one may meet
    const auto [first, last] = path.MarkedAround(100, 120);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, marked.size());
}

TEST(WaypointPath, SegmentDirectionIsTheDirectionWithinIt) {
    hw::Engine engine;
    auto& path = Rectangle(engine, true);
    for (float d = 0; d < 300; d += 7.5f)
        EXPECT_EQ(path.SegmentDirection(path.SegmentAt(d)), path.DirectionAt(d));
    // The closing edge points along -z, so +z here is a fixed fallback and neither the last
    // segment nor a wrapped index.
    EXPECT_EQ(path.SegmentDirection(99), glm::vec3(0, 0, 1)) << "past the last segment";
    // Headings lie flat: a climb keeps its way over the ground, a straight drop has none.
    path.SetPoints({{{0, 0, 0}}, {{0, 10, 0}}, {{5, 15, 0}}, {{5, 15, 5}}});
    path.closed = false;
    // Segment 1 climbs 5 m while going 5 m along x, and flattening leaves (1, 0, 0) at unit
    // length. The vertical segment 0 gives a zero vector, so callers cannot count on a heading
    // having length 1.
    struct Case {
        std::size_t segment;
        glm::vec3 heading;
    } cases[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 0, 1}}};
    for (const Case& c : cases)
        EXPECT_LT(glm::distance(path.SegmentHeading(c.segment), c.heading), 1e-6f) << c.segment;
}

}  // namespace
}  // namespace highwire
