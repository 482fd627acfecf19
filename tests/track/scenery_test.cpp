#include <gtest/gtest.h>

#include <algorithm>

#include "content/track/course_layout.h"
#include "content/track/scenery.h"

namespace highwire {
namespace {

struct Scene {
    LevelData level = FallbackLevel(4);
    CourseLayout course = LayOutCourse(level);
    TrackPalette palette;
    float ground = course.boundsMin.y - 30.0f;
};

// The hills stand well clear of the course, so no car ever drives into one, and rise from the ground.
TEST(Scenery, HillsRingTheCourseFromAfar) {
    Scene s;
    const hw::MeshPtr hills = HillsMesh(s.course, s.ground, s.palette, 4);
    ASSERT_FALSE(hills->positions.empty());
    float lowest = 1e9f;
    for (const glm::vec3& p : hills->positions) {
        const bool besideCourse = p.x > s.course.boundsMin.x - 100.0f &&
                                  p.x < s.course.boundsMax.x + 100.0f &&
                                  p.z > s.course.boundsMin.z - 100.0f && p.z < s.course.boundsMax.z + 100.0f;
        EXPECT_FALSE(besideCourse) << p.x << " " << p.z;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LE(lowest, s.ground);
    // The same level always has the same skyline.
    EXPECT_EQ(HillsMesh(s.course, s.ground, s.palette, 4)->positions, hills->positions);
}

TEST(Scenery, CloudsFloatAboveTheHighestDeck) {
    Scene s;
    const hw::MeshPtr clouds = CloudsMesh(s.course, s.ground, 4);
    ASSERT_FALSE(clouds->positions.empty());
    for (const glm::vec3& p : clouds->positions) EXPECT_GT(p.y, s.course.boundsMax.y + 40.0f);
}

TEST(Scenery, PostsStandBesideTheDeckNotOnIt) {
    Scene s;
    const hw::MeshPtr props = TrackPropsMesh(s.course, s.level, s.palette);
    ASSERT_FALSE(props->positions.empty());
    // The fallback course runs straight along +z: below the lamps' arms, which reach over the kerb at a
    // height no car gets to, everything stands outside the deck's half width.
    for (const glm::vec3& p : props->positions) {
        if (p.y < s.course.boundsMax.y + 4.5f) {
            EXPECT_GT(std::abs(p.x), s.level.width * 0.5f) << p.x << " " << p.y;
        }
    }
}

}  // namespace
}  // namespace highwire
