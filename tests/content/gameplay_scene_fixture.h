#pragma once
// The real "GamePlay" scene on a whole game's services, with the saved state a menu would leave.
#include <gtest/gtest.h>

#include <string>

#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "race/level_handler.h"
#include "race/ui_manager.h"
#include "tests/scratch_folder.h"
#include "tests/test_game.h"

namespace gameplay_test {

struct GamePlayScene : ::testing::Test {
    testpaths::ScratchFolder dir{"gameplay"};
    hw::Engine engine{Config()};

    static hw::EngineConfig Config() {
        hw::EngineConfig c;
        c.seed = 5;
        return c;
    }

    GamePlayScene() {
        testpaths::SetUpTestGame(engine, testpaths::TestGameOptions(dir.path()));
        highwire::RunFirstRunInitialisation(prefs());
        prefs().SetInt(highwire::keys::OneTimeTutorial, 1);
    }
    hw::PrefStore& prefs() { return *engine.GetService<hw::PrefStore>(); }

    /// Mode 0 plays solo level `level`; mode 1 race level `level` (the solo key stays at 2).
    void Start(int mode, int level, int car) {
        prefs().SetInt(highwire::keys::Mode, mode);
        prefs().SetInt(highwire::keys::LevelNo, mode ? level : 1);
        prefs().SetInt(highwire::keys::LevelNoSingle, mode ? 2 : level);
        prefs().SetInt(highwire::keys::WeaponNo, car);
        engine.LoadSceneNow("GamePlay");
    }

    highwire::_UIManager& ui() { return *highwire::_UIManager::instance(); }
    highwire::_LevelHandler& setup() { return *highwire::_LevelHandler::instance(); }
    void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }
    hw::GameObject* Find(const std::string& path) { return engine.FindByPath(path); }
};

}  // namespace gameplay_test
