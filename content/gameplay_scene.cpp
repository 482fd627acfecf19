/*
 * Builds the race world first, since the race screen is wired to what it returns.
 */
#include "content/race_screen.h"
#include "content/race_world.h"
#include "content/scenes.h"
#include "engine/scene.h"

namespace highwire {

void BuildGamePlayScene(hw::Scene& scene) {
    const RaceWorld world = BuildRaceWorld(scene);
    BuildRaceScreen(scene, world);
}

}  // namespace highwire
