#pragma once

namespace hw {
class Engine;
class Scene;
class GameObject;
}  // namespace hw

namespace highwire {

class LoadingManager;

/// Registers every scene of the game by name.
void RegisterScenes(hw::Engine& engine);

void BuildSplashScene(hw::Scene& scene);
void BuildMainMenuScene(hw::Scene& scene);
void BuildGamePlayScene(hw::Scene& scene);
void BuildTutorialScene(hw::Scene& scene);

/// The loading panel with its bar, tip and load button, and the scene's LoadingManager.
LoadingManager& BuildLoadingScreen(hw::GameObject& canvas);
/// A camera tagged "MainCamera" looking at the origin.
hw::GameObject& BuildSceneCamera(hw::Scene& scene);

}  // namespace highwire
