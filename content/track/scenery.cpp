/*
 * Builds the hills, the clouds and the roadside posts around a course, each kind merged into one
 * mesh. Hills and clouds are scattered about the centre of the course's bounds with numbers drawn
 * from a seeded sequence, so an extra draw anywhere changes whatever is placed after it. The posts
 * use no chance: they walk the level's pieces and the layout's spans by the same index, so both
 * lists must describe the same course.
 */
#include "content/track/scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"

namespace highwire {

namespace {

constexpr float Pi = 3.14159265f;

// A small repeatable random sequence, so a level always has the same surroundings.
class Dice {
  public:
    // Unsigned arithmetic wraps round here and in Next, so a negative seed is as usable as a
    // positive one.
    explicit Dice(int seed) : state_(static_cast<std::uint32_t>(seed) * 2654435761u + 12345u) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result runs from 0 up to, but not
        // including, 1.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }

  private:
    std::uint32_t state_;
};

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) {
    return glm::mix(a, b, t);
}

// Half the diagonal of the bounds seen from above, so a circle of this radius about the centre
// holds the whole box: 300 m by 400 m gives 250 m.
float CourseRadius(const CourseLayout& course) {
    const glm::vec3 extent = course.boundsMax - course.boundsMin;
    return 0.5f * std::sqrt(extent.x * extent.x + extent.z * extent.z);
}

glm::vec3 CourseCentre(const CourseLayout& course) {
    return (course.boundsMin + course.boundsMax) * 0.5f;
}

}  // namespace

hw::MeshPtr HillsMesh(const CourseLayout& course, float groundHeight, const TrackPalette& palette, int seed) {
    hw::MeshBuilder b;
    Dice dice(seed);
    const glm::vec3 centre = CourseCentre(course);
    const float radius = CourseRadius(course) + 260.0f;
    const glm::vec4 far = Mix(palette.ground, glm::vec4(0.55f, 0.65f, 0.78f, 1.0f), 0.45f);
    const glm::vec4 near = Mix(palette.ground, glm::vec4(0.2f, 0.3f, 0.2f, 1.0f), 0.25f);
    constexpr int Hills = 28;
    for (int i = 0; i < Hills; ++i) {
        // The jitter is at most 0.3 of a step either way, so neighbours stay at least 0.4 of a
        // step, about 5 degrees, apart and the ring has no large holes.
        const float angle = 2.0f * Pi * (static_cast<float>(i) + dice.Between(-0.3f, 0.3f)) / Hills;
        const float r = radius + dice.Between(0.0f, 160.0f);
        const glm::vec3 at(centre.x + std::cos(angle) * r, groundHeight - 2.0f,
                           centre.z + std::sin(angle) * r);
        const float width = dice.Between(90.0f, 170.0f);
        const float height = dice.Between(45.0f, 120.0f);
        // The tint is a draw of its own and does not follow the hill's distance r.
        const glm::vec4 colour = Mix(near, far, dice.Next());
        // A frustum with a blunt top, seven sides: a low-poly hill.
        b.Cone(at, width, width * dice.Between(0.15f, 0.35f), height, 7, colour,
               glm::angleAxis(dice.Between(0.0f, Pi), glm::vec3(0, 1, 0)));
    }
    return b.Build("Hills");
}

hw::MeshPtr CloudsMesh(const CourseLayout& course, float groundHeight, int seed) {
    hw::MeshBuilder b;
    Dice dice(seed * 7 + 3);
    const glm::vec3 centre = CourseCentre(course);
    const float spread = CourseRadius(course) + 200.0f;
    const float layer = std::max(course.boundsMax.y, groundHeight) + 90.0f;
    const glm::vec4 white(0.97f, 0.98f, 1.0f, 1.0f), shade(0.86f, 0.89f, 0.95f, 1.0f);
    constexpr int Clouds = 14;
    for (int i = 0; i < Clouds; ++i) {
        const float angle = dice.Between(0.0f, 2.0f * Pi);
        // The square root spreads clouds evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        const float r = spread * std::sqrt(dice.Next());
        const glm::vec3 at(centre.x + std::cos(angle) * r, layer + dice.Between(0.0f, 60.0f),
                           centre.z + std::sin(angle) * r);
        // A few flattened puffs side by side.
        const int puffs = 3 + static_cast<int>(dice.Next() * 3.0f);
        // The draw stays below 1, so there are three to five puffs.
        for (int k = 0; k < puffs; ++k) {
            const float size = dice.Between(14.0f, 26.0f);
            const glm::vec3 offset(dice.Between(-30.0f, 30.0f), dice.Between(0.0f, 6.0f),
                                   dice.Between(-12.0f, 12.0f));
            // The scale applies before the translation, so it flattens the puff about its own
            // centre and leaves its position alone.
            b.SetTransform(glm::translate(glm::mat4(1.0f), at + offset) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.45f, 0.8f)));
            b.Sphere(glm::vec3(0.0f), size, 1, k % 2 ? shade : white);
        }
    }
    b.ResetTransform();
    return b.Build("Clouds");
}

hw::MeshPtr TrackPropsMesh(const CourseLayout& course, const LevelData& level, const TrackPalette& palette) {
    hw::MeshBuilder b;
    const glm::vec4 pole(0.82f, 0.84f, 0.88f, 1.0f), lamp(1.0f, 0.95f, 0.75f, 1.0f);
    constexpr float Every = 36.0f;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPiece& piece = level.pieces[i];
        if (piece.type != PieceType::Straight && piece.type != PieceType::Start &&
            piece.type != PieceType::Finish)
            continue;
        const PieceSpan& span = course.pieces[i];
        const float length = span.end.distance - span.begin.distance;
        const float half = (piece.width > 0 ? piece.width : level.width) * 0.5f;
        int k = 0;
        // Counting restarts on each piece: a 60 m straight gets pairs at 18 and 54 m, and one of
        // 18 m or less gets none.
        for (float at = Every * 0.5f; at < length; at += Every, ++k) {
            const TrackFrame f = course.FrameAt(i, at).Level();
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec3 foot = course.FrameAt(i, at).Point(side * (half + 0.35f));
                const glm::vec3 up(0, 1, 0);
                b.Box(foot + up * 2.6f, {0.18f, 5.2f, 0.18f}, pole);
                // Minus right times side points inwards from either edge, so arm and lamp reach
                // over the deck.
                b.Box(foot + up * 5.2f - f.right * side * 0.6f, {1.3f, 0.14f, 0.24f}, pole);
                b.Box(foot + up * 5.05f - f.right * side * 1.1f, {0.5f, 0.12f, 0.36f}, lamp);
                // Every other post carries a flag in the level's colours.
                if (k % 2 == 0) {
                    const glm::vec4 flag = side < 0 ? palette.side : palette.ramp;
                    b.Box(foot + up * 4.2f + f.forward * 0.55f, {0.04f, 0.8f, 1.0f}, flag);
                }
            }
        }
    }
    return b.Build("TrackProps");
}

}  // namespace highwire
