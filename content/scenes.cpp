/*
 * Binds scene names to the functions that build them, so the engine can be asked for a scene by
 * its name alone.
 */
#include "content/scenes.h"

#include "content/ad_test_scenes.h"

#include "engine/engine.h"

namespace highwire {

void RegisterScenes(hw::Engine& engine) {
    engine.RegisterScene("Splash", BuildSplashScene);
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.RegisterScene("Tutorial", BuildTutorialScene);
    RegisterAdTestScenes(engine);
}

}  // namespace highwire
