#pragma once
#include "content/track/course_layout.h"
#include "content/track/track_mesh.h"
#include "engine/mesh.h"

namespace highwire {

// The surroundings of a course, each one mesh so a level draws them in a few calls. World space.

/// A ring of low-poly hills well away from the course, standing on the ground at `groundHeight`, so the
/// horizon has a skyline; tinted from the level's ground colour. `seed` varies the ring per level.
hw::MeshPtr HillsMesh(const CourseLayout& course, float groundHeight, const TrackPalette& palette, int seed);
/// Flat-bottomed clouds in a layer above the course.
hw::MeshPtr CloudsMesh(const CourseLayout& course, float groundHeight, int seed);
/// Lamp posts and flags along both edges of the straights, every few tens of metres.
hw::MeshPtr TrackPropsMesh(const CourseLayout& course, const LevelData& level, const TrackPalette& palette);

}  // namespace highwire
