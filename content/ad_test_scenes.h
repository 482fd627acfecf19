#pragma once

namespace hw {
class Engine;
}

namespace highwire {

/// Registers the ad test console "Test" and "Test2" and its mock screens "Main Menu", "Pause",
/// "GameOver" and "Game Over". No screen of the game leads there; `--scene Test` does.
void RegisterAdTestScenes(hw::Engine& engine);

}  // namespace highwire
