#pragma once
#include <vector>

#include "content/track/course_layout.h"
#include "content/track/course_paths.h"
#include "content/track/track_mesh.h"
#include "engine/render/material.h"

namespace hw {
class GameObject;
}

namespace highwire {

// What the hazard builders share: the course, its level, a vertex-coloured material and the palette.
struct HazardKit {
    const CourseLayout& course;
    const LevelData& level;
    hw::MaterialPtr material;
    const TrackPalette& palette;
};

// Each hazard is tagged "Hurdles" where it wrecks a car, moves by a looping animation (barriers: by
// their switch), and has a HazardGate with an "AICarStop" zone on the approach.

/// A press across the deck that slams down and rises, vanishing every second cycle.
void BuildPress(hw::GameObject& hazards, const HazardKit& kit, size_t piece, const LevelItem& item);
/// A hammer swinging across the deck from a gantry, waiting at one side after each swing back.
void BuildHammer(hw::GameObject& hazards, const HazardKit& kit, size_t piece, const LevelItem& item);
/// A wall that opens for 2 s when a car reaches its switch.
void BuildBarrier(hw::GameObject& hazards, const HazardKit& kit, size_t piece, const LevelItem& item);
/// The moving deck that bridges a platform piece, waiting aligned after each trip.
void BuildPlatform(hw::GameObject& hazards, const HazardKit& kit, size_t piece);

/// Drivers keep to a measured speed on the approach to each hazard and over it.
std::vector<SpeedZone> HazardSpeedZones(const CourseLayout& course, const LevelData& level);

}  // namespace highwire
