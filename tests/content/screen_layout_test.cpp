// Every screen and panel of the menu and the race, laid out at 16:9 (1280 x 720) and at a phone's 20:9
// (1600 x 720): no text over another, no text out of its panel, no widget out of the canvas, every
// slider's fill at its value. With HIGHWIRE_LAYOUT_SHOTS=DIR each case is also saved as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/pref_store.h"
#include "engine/render/render_system.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "gameplay_scene_fixture.h"
#include "menu/menu_manager.h"
#include "menu/saved_state.h"
#include "race/ui_manager.h"
#include "screen_layout.h"

namespace {

using gameplay_test::GamePlayScene;
using layout_test::ScreenLayout;

struct Aspect {
    const char* name;
    int width, height;
};
// Both sizes are 720 high, so only the width differs between the two passes.
constexpr Aspect Aspects[] = {{"16x9", 1280, 720}, {"20x9", 1600, 720}};

// One screen to check. Run calls open on a freshly reset scene, and open must leave every root
// active. The order of the roots matters, since the layout check takes later ones as lying on top.
struct Case {
    std::string name;
    std::function<void()> open;      // brings the screen up
    std::vector<std::string> roots;  // what is on screen, in draw order
};

class ScreenLayouts : public GamePlayScene {
  protected:
    // The fonts load once, when the fixture is built. Check clears its earlier findings, so one
    // object serves all cases.
    ScreenLayout layout;

    // The frame after the press lets the screen react, so that the next path in a chain of presses
    // can be found. A failed assertion ends only this helper.
    void Press(const std::string& path) {
        auto* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->GetComponent<hw::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
        engine.Frame();
    }

    void OpenDailyPrize(bool claim) {
        // The settings are changed through a JSON copy and replaced as a whole. The change
        // outlasts this call; the menu test's reset puts the original settings back.
        nlohmann::json values = engine.GetService<hw::Settings>()->json();
        values["worldClock"]["useWorldClockApi"] = false;
        *engine.GetService<hw::Settings>() = hw::Settings::FromJson(values);
        // Without these keys no earlier claim is on record, so a prize is due.
        for (const char* key :
             {highwire::keys::LastRewardTime, highwire::keys::LastReward, highwire::keys::DebugTime})
            prefs().DeleteKey(key);
        // The menu was already loaded by reset, so it is loaded again to start with the changed
        // settings and cleared keys.
        engine.LoadSceneNow("MainMenu");
        Seconds(1.0);
        if (claim) Press("Canvas/DailyRewards/RewardPanel/Box/ClaimBtn");
    }

    void Run(const std::vector<Case>& cases, const std::function<void()>& reset) {
        // Without fonts the layout check collects no texts and would pass without having looked at
        // them. The skip returns from Run only, so Run should stay the last call of a test.
        if (!layout.fontsOk()) GTEST_SKIP() << "no system fonts";
        const char* shots = std::getenv("HIGHWIRE_LAYOUT_SHOTS");
        for (const Aspect& aspect : Aspects) {
            *engine.GetService<hw::UiScreen>() = {aspect.width, aspect.height};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name + " at " + aspect.name);
                // The screen size is already set here, so the scene comes up at the new size.
                // Resetting before each case keeps panels opened by one case out of the next.
                reset();
                c.open();
                std::vector<hw::GameObject*> roots;
                for (const auto& path : c.roots) {
                    hw::GameObject* root = Find(path);
                    ASSERT_NE(root, nullptr) << path;
                    // Check passes over inactive roots silently, so a screen that failed to open
                    // has to be caught here. This ends the whole run, including the cases still to
                    // come.
                    ASSERT_TRUE(root->activeInHierarchy()) << path << " is not on screen";
                    roots.push_back(root);
                }
                // Each finding is a failure of its own that does not stop the test, so one run
                // reports all of them.
                for (const std::string& finding : layout.Check(roots)) ADD_FAILURE() << finding;
                // The file name joins case and aspect, as in menu_home_16x9.png.
                if (shots)
                    hw::SaveScreenshot(engine, std::string(shots) + "/" + c.name + "_" + aspect.name + ".png",
                                       aspect.width, aspect.height);
            }
        }
    }
};

TEST_F(ScreenLayouts, TheMenusScreens) {
    // This is a copy, taken before any case runs, because the daily prize cases overwrite the
    // engine's settings.
    const hw::Settings original = *engine.GetService<hw::Settings>();
    auto reset = [&] {
        *engine.GetService<hw::Settings>() = original;
        engine.LoadSceneNow("MainMenu");
        Seconds(2.5);
    };
    // Builds an opener that steps right through the garage the given number of times. The count is
    // captured by value because the parameter is gone by the time the opener runs.
    auto garageCar = [&](int steps) {
        return [this, steps] {
            Press("Canvas/HomePanel/GarageBtn");
            for (int i = 0; i < steps; ++i) Press("Canvas/GaragePanel/StoreRightbtn");
            Seconds(2.0);
        };
    };
    const std::vector<Case> cases = {
        {"menu_home", [] {}, {"Canvas"}},
        {"menu_garage_owned", garageCar(0), {"Canvas"}},
        {"menu_garage_for_sale", garageCar(3), {"Canvas"}},
        {"menu_modes", [&] { Press("Canvas/HomePanel/PlayBtn"); }, {"Canvas"}},
        {"menu_race_levels",
         [&] {
             Press("Canvas/HomePanel/PlayBtn");
             Press("Canvas/ModePanel/RaceBtn");
             Press("Canvas/LevelSelectionpanel/RaceList/Levels/1");
             Seconds(2.0);
         },
         {"Canvas/LevelSelectionpanel", "Canvas/CoinBar"}},
        {"menu_solo_levels",
         [&] {
             Press("Canvas/HomePanel/PlayBtn");
             Press("Canvas/ModePanel/SoloBtn");
             Seconds(2.0);
         },
         {"Canvas/LevelSelectionpanel", "Canvas/CoinBar"}},
        {"menu_settings",
         [&] {
             Press("Canvas/HomePanel/SettingBtn");
             Seconds(0.5);
         },
         {"Canvas/SettingsPanel"}},
        {"menu_quit", [&] { Press("Canvas/HomePanel/QuitBtn"); }, {"Canvas/QuitDialog"}},
        {"menu_buy",
         [&] {
             // The coins are set before the garage opens, so that the car can be paid for and the
             // purchase gets as far as its confirmation.
             prefs().SetInt(highwire::keys::Coins, 1000000);
             // The second pair of parentheses runs the opener at once, instead of handing it on as
             // the garage cases do.
             garageCar(1)();
             Press("Canvas/GaragePanel/Buybtn");
         },
         {"Canvas/BuyConfirmationDialog"}},
        // The daily prize on the device's clock, so that it opens without a world-time service.
        {"menu_daily_prize", [&] { OpenDailyPrize(false); }, {"Canvas/DailyRewards/RewardPanel"}},
        {"menu_daily_prize_claimed",
         [&] { OpenDailyPrize(true); },
         {"Canvas/DailyRewards/RewardPanel/PanelReward"}},
    };
    Run(cases, reset);
}

TEST_F(ScreenLayouts, TheRacesScreens) {
    auto reset = [&] {
        // The pause and settings cases leave the scale at 0, which would otherwise carry over into
        // the next race.
        engine.time.timeScale = 1.0f;  // as leaving a paused race does
        Start(1, 3, 0);
        // Eleven seconds reach past the countdown, so the cases open over a running race.
        Seconds(11);
    };
    const std::vector<Case> cases = {
        {"race_hud", [] {}, {"Canvas"}},
        {"race_countdown",
         [&] {
             // Reset has already run beyond the countdown, so this case starts a second race and
             // stops at 5.2 seconds, while a countdown picture is up.
             engine.time.timeScale = 1.0f;
             Start(1, 3, 0);
             Seconds(5.2);
         },
         {"Canvas"}},
        {"race_pause", [&] { Press("Canvas/HUD/PauseBtn"); }, {"Canvas/PausePanel"}},
        {"race_settings",
         [&] {
             Press("Canvas/HUD/PauseBtn");
             Press("Canvas/PausePanel/Panel/SettingsBtn");
             Seconds(0.2);
         },
         {"Canvas/Setting"}},
        {"race_results",
         [&] {
             // The place is set before the mission is cleared, so that the results are drawn for a
             // first place.
             ui().PlayerPosint = 1;
             ui().MissionClear();
             Seconds(7);
         },
         {"Canvas/MissionClearDialog"}},
        {"race_failed",
         [&] {
             ui().GameOverFuction();
             Seconds(5);
         },
         {"Canvas/GameOverDialog"}},
        {"race_revive",
         [&] {
             ui().ReviveFuction();
             Seconds(0.5);
         },
         {"Canvas/ReviveDialog"}},
    };
    Run(cases, reset);
}

}  // namespace
