#pragma once
#include <cstdlib>
#include <filesystem>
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

namespace highwire::testing {

// The real menu scene on a headless game with a fresh data folder.
class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "highwire-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        GameOptions options;
        options.dataDir = dir_;
        // Tests talk to loopback only: nothing listens on port 9, so the world clock fails at once.
        options.settingOverrides = LoopbackAddresses();
        std::string error;
        ASSERT_TRUE(SetUpGame(engine, options, &error)) << error;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// Loads the menu and runs its first frame.
    Menu_Manager& OpenMenu() {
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
    bool Shown(const hw::Handle<hw::GameObject>& h) { return h.get() && h->activeInHierarchy(); }
    bool ShownSelf(const hw::Handle<hw::GameObject>& h) { return h.get() && h->activeSelf(); }
    void Click(const std::string& path) {
        auto* b = Obj(path).GetComponent<hw::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
    }

    hw::Engine engine;

  private:
    std::string dir_;
};

}  // namespace highwire::testing
