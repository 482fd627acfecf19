/*
 * Gives the menu tests a running menu scene together with short ways to reach its objects, its
 * saved values and its buttons. Each test gets its own engine and data folder, so nothing saved by
 * one test reaches another. Within a test the preferences stay while OpenMenu loads the scene
 * anew.
 */
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "content/game_setup.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/pref_store.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/menu_manager.h"
#include "tests/scratch_folder.h"
#include "tests/test_game.h"

namespace highwire::testing {

// The real menu scene on a headless game with a fresh data folder.
class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testpaths::SetUpTestGame(engine, testpaths::TestGameOptions(dir_.path())));
    }

    /// Loads the menu and runs its first frame.
    Menu_Manager& OpenMenu() {
        // Loading again replaces the scene and its manager, so a reference from an earlier
        // OpenMenu must not be used afterwards.
        engine.LoadSceneNow("MainMenu");
        engine.Frame();
        return *Menu_Manager::instance();
    }
    hw::PrefStore& prefs() { return *engine.GetService<hw::PrefStore>(); }
    hw::GameObject& Obj(const std::string& path) {
        auto* o = engine.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Also needs all parents to be active; ShownSelf looks only at the object's own switch and
    // works inside a closed panel.
    bool Shown(const hw::Handle<hw::GameObject>& h) { return h.get() && h->activeInHierarchy(); }
    bool ShownSelf(const hw::Handle<hw::GameObject>& h) { return h.get() && h->activeSelf(); }
    void Click(const std::string& path) {
        auto* b = Obj(path).GetComponent<hw::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
    }

  private:
    testpaths::ScratchFolder dir_{"menu"};  // outlives the engine and its store

  protected:
    hw::Engine engine;
};

}  // namespace highwire::testing
