#pragma once
#include <functional>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "content/track/course_layout.h"
#include "content/track/level_data.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace highwire {

/// The level root of level n (1..12) under `parent`, INACTIVE. Only the root and its LevelBuilder
/// are made here; the course itself is built when the root first wakes, so a scene holding all
/// twelve levels builds quickly and pays only for the level that is switched on.
hw::GameObject& BuildLevelShell(hw::GameObject& parent, int levelNumber);
/// The same for a level given as data (tests and tools).
hw::GameObject& BuildLevelShell(hw::GameObject& parent, LevelData level);

/// A car's place on the start grid in the level root's space: `lane` -1 left, 0 the player's, 1 right.
struct GridSlot {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
GridSlot StartGridSlot(const LevelData& level, const CourseLayout& course, int lane);

/// The time limit of level n in seconds, from its file (the fallback course's when unusable).
int LevelTimeLimit(hw::Engine& engine, int levelNumber);

// Builds a level's course when its root first wakes, as children of the root:
//   "Track"        deck meshes with kerbs and arrows, static triangle-mesh colliders, supports
//   "StartGrid"    "PlayerPos", "LeftSidePos", "RightSidePos" and "StartPoint" (the preset respawn point)
//   "Paths"        the right opponent's path (first, so a driver without a path takes it),
//                  the left one tagged "LeftWayPoint", and the centre line "PlayerWayPoint"
//   "Checkpoints"  in track order; each: child 0 "CheckPoint" trigger, child 1 left-lane slot,
//                  child 2 right-lane slot, child 3 "AICheckpoint" trigger, child 4 the gate
//   "Triggers"     "Gift", "SpeedParticles", "UnFreeze", "UnFreezeRotation", "NosTutorial", "SlideTutorial"
//   "Hazards"      presses, hammers, barriers and moving platforms ("Hurdles"), with "AICarStop" zones
//   "FallZones"    "GameOver" volumes under the whole course
//   "Finish"       the "MissionClear" line and the anchor for the finish scenery
// plus a SpawnerHelper on the root listing the checkpoints.
class LevelBuilder : public hw::Component {
  public:
    int levelNumber = 1;
    /// Called once the course stands, with the anchor at the end of the run-out where the finish
    /// scenery (podium, spectators, confetti) belongs; the scene content sets it.
    std::function<void(hw::GameObject& finishAnchor)> buildFinishScenery;

    /// Uses this level instead of reading the level's file.
    void SetLevel(LevelData level) { preset_ = std::move(level); }
    bool built() const { return built_; }
    /// The level as built (valid once built).
    const LevelData& level() const { return level_; }

    void Awake() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    std::optional<LevelData> preset_;
    LevelData level_;
    bool built_ = false;
};

}  // namespace highwire
