#pragma once

namespace hw {
class Camera;
class GameObject;
class Light;
class Scene;
}  // namespace hw

namespace highwire {

class _LevelHandler;
class ChaseCamera;

// The 3D side of the race scene, as the race screen needs to reach it.
struct RaceWorld {
    _LevelHandler* setup = nullptr;
    hw::GameObject* mainCamera = nullptr;  // tagged "MainCamera", its camera off until GO
    hw::Camera* camera = nullptr;
    ChaseCamera* chase = nullptr;
    hw::GameObject* speedParticles = nullptr;  // speed lines in front of the driving camera, hidden
    hw::Light* light = nullptr;
    hw::GameObject* postprocessing = nullptr;
    hw::GameObject* introCamera = nullptr;  // tagged "CutSceneCam"
};

/// The race set-up with its car, opponent and wreck templates, the twelve inactive levels (each with its
/// finish scenery and the intro flight over its course once it stands) and their time limits, the
/// driving camera, the intro camera, the light and the post-processing.
RaceWorld BuildRaceWorld(hw::Scene& scene);

}  // namespace highwire
