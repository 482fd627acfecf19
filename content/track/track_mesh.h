#pragma once
#include <glm/glm.hpp>

#include "content/track/course_layout.h"
#include "engine/mesh.h"

namespace highwire {

// The colours of one level's course.
struct TrackPalette {
    glm::vec4 deck{0.30f, 0.31f, 0.36f, 1.0f};
    glm::vec4 ramp{1.00f, 0.62f, 0.10f, 1.0f};
    glm::vec4 landing{0.25f, 0.70f, 0.45f, 1.0f};
    glm::vec4 kerbA{0.92f, 0.16f, 0.16f, 1.0f};
    glm::vec4 kerbB{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 side{0.15f, 0.55f, 0.90f, 1.0f};
    glm::vec4 under{0.10f, 0.22f, 0.40f, 1.0f};
    glm::vec4 arrow{1.00f, 0.85f, 0.10f, 1.0f};
    glm::vec4 pillar{0.70f, 0.72f, 0.78f, 1.0f};
    glm::vec4 ground{0.32f, 0.62f, 0.30f, 1.0f};
};

/// A palette of its own for each level number.
TrackPalette PaletteFor(int levelNumber);

constexpr float DeckThickness = 1.0f;
constexpr float KerbWidth = 0.7f;

/// The drawn deck of a surface piece: top with kerbs, centre dashes and direction arrows, sides, underside
/// and end faces where the deck stops. In world space.
hw::MeshPtr DeckMesh(const CourseLayout& course, const LevelData& level, size_t piece,
                     const TrackPalette& palette);
/// The solid deck of a surface piece for physics: the driving surface, its sides and open ends.
hw::MeshPtr DeckCollisionMesh(const CourseLayout& course, const LevelData& level, size_t piece);
/// Pillars from under the deck down to the ground, every few tens of metres.
hw::MeshPtr SupportsMesh(const CourseLayout& course, const LevelData& level, float groundHeight,
                         const TrackPalette& palette);

}  // namespace highwire
