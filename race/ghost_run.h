#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "menu/saved_state.h"

namespace highwire {

struct GhostPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The box the level's course fills, with room above for jumps; ghost positions are kept relative to it.
struct LevelBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// The car's pose through a run, as keyframes at a fixed interval from GO. A cut is a keyframe that
// starts a new stretch (a respawned car): the pose jumps to it instead of sliding there.
struct GhostRun {
    GameMode mode = GameMode::Solo;
    int level = 1;
    int car = 0;
    float interval = 0.06f;  // seconds between keyframes
    float finishTime = 0;    // seconds from GO to the line
    LevelBounds bounds;
    std::vector<GhostPose> keys;
    std::vector<std::uint32_t> cuts;  // ascending keyframe indices

    /// Seconds from GO to the last keyframe.
    float Duration() const;
    /// The pose at t seconds from GO: positions on a Catmull-Rom curve through the keyframes,
    /// rotations by spherical interpolation; held at the ends and up to a cut.
    GhostPose PoseAt(float t) const;
};

/// What a ghost file must match to be played in this race.
struct GhostExpect {
    GameMode mode = GameMode::Solo;
    int level = 1;
    LevelBounds bounds;
};

/// The file's bytes: a header (magic, version, mode, level, car, interval, finish time, bounds,
/// counts), 12 bytes a keyframe (positions in 21 bits an axis within the bounds, the rotation as its
/// three smallest components in 10 bits each), the cuts, and a CRC-32 of everything before it.
std::string EncodeGhost(const GhostRun& run);
/// The run, or none with the reason in `why` (damaged, foreign, another level or mode, other bounds).
std::optional<GhostRun> DecodeGhost(std::string_view bytes, const GhostExpect& expect, std::string* why);

}  // namespace highwire
