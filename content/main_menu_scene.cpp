/*
 * Assembles the main menu scene. The showroom comes first because it supplies the manager that the
 * panels are wired to. Empty panels are then created in drawing order and passed, bundled in a
 * MenuBuild, to the builders that fill them. The back key is wired last, since it finds screens
 * and buttons by their names.
 */
#include <string>
#include <string_view>
#include <utility>

#include "content/cars/car_catalog.h"
#include "content/cross_promotion_panels.h"
#include "content/menu/menu_parts.h"
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "menu/back_key_screens.h"
#include "menu/cam_lerp.h"

namespace highwire {

using namespace ui_factory;

namespace {

// Follows a path one name at a time: "QuitDialog/Box/NoBtn" goes through three children. A missing
// step gives null, and an empty path gives the root itself.
hw::GameObject* Under(hw::GameObject& root, std::string_view path) {
    hw::GameObject* at = &root;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// The back key closes the top-most of these through its own button; on the home panel it arms the quit.
void WireBackKey(hw::GameObject& canvas) {
    auto& screens = canvas.AddComponent<BackKeyScreens>();
    // Each pair is a screen and the button that closes it. Renaming a panel or button in its
    // builder means changing it here too.
    const std::pair<const char*, const char*> list[] = {
        {"GaragePanel", "GaragePanel/BackBtn"},
        {"ModePanel", "ModePanel/BackBtn"},
        {"LevelSelectionpanel", "LevelSelectionpanel/BackBtn"},
        {"BuyConfirmationDialog", "BuyConfirmationDialog/Box/NoBtn"},
        {"SettingsPanel", "SettingsPanel/CloseBtn"},
        {"QuitDialog", "QuitDialog/Box/NoBtn"},
        {"RateDialog/MainPanel", "RateDialog/MainPanel/Box/CloseBtn"},
        {"Loading", ""},
    };
    for (const auto& [screen, back] : list) {
        hw::GameObject* s = Under(canvas, screen);
        // An empty path, as for "Loading", means the screen is registered without a button.
        hw::GameObject* b = *back ? Under(canvas, back) : nullptr;
        // A screen or button that is not found is logged and only that entry is left out; the
        // others still work.
        if (!s || (*back && !b)) {
            hw::LogError(std::string("main menu: no screen \"") + screen + "\" for the back key");
            continue;
        }
        screens.screens.push_back({s, b ? b->GetComponent<hw::Button>() : nullptr});
    }
}

}  // namespace

// The menu's panels in the order they are drawn: home, garage, mode choice, level lists, then the
// dialogs above them all.
void BuildMainMenuScene(hw::Scene& scene) {
    auto& engine = hw::Engine::Current();
    const auto& catalog = CarCatalog::Of(engine);
    const auto showroom = main_menu::BuildShowroom(scene, catalog);
    auto& manager = showroom.manager;

    auto& canvas = MakeCanvas(scene, "Canvas");

    // The coin balance stays on top of every panel.
    auto& coinBar = MakeImage(canvas, "CoinBar", Rect::At({1, 1}, {-20, -20}, {260, 70}), palette::InfoBox);
    MakeImage(coinBar, "CoinIcon", Rect::At({0, 0.5f}, {10, 0}, {50, 50}), palette::Gold, "coin");
    auto& coinsTxt = MakeText(coinBar, "CoinsTxt", Rect::At({1, 0.5f}, {-15, 0}, {180, 60}), "0", 36,
                              Rgb(255, 255, 255), hw::TextAnchor::MiddleRight);
    manager.coins = &coinsTxt;

    auto& home = MakeGroup(canvas, "HomePanel", Rect::Fill());
    auto& garage = MakeGroup(canvas, "GaragePanel", Rect::Fill());
    garage.SetActive(false);
    auto& modes = MakeGroup(canvas, "ModePanel", Rect::Fill());
    modes.SetActive(false);
    // Unlike the garage and mode panels, this one is not switched off here; the manager receives
    // its CanvasGroup instead.
    auto& levels = MakeImage(canvas, "LevelSelectionpanel", Rect::Fill(), Rgb(14, 18, 40, 0.92f), "");
    auto& levelsGroup = levels.AddComponent<hw::CanvasGroup>();
    manager.LevelSelectionpanel = &levelsGroup;

    // The members are filled by position, so this list must keep the order in which MenuBuild
    // declares them.
    const main_menu::MenuBuild menu{engine,         catalog, manager, main_menu::MM(&manager),
                                    &showroom.lerp, canvas,  home,    garage,
                                    modes,          levels};
    // Runs before the dialogs, which need the buttons it returns.
    const auto homeButtons = main_menu::BuildHomePanel(menu);
    main_menu::BuildGaragePanel(menu);
    main_menu::BuildLevelLists(menu);
    main_menu::BuildDailyRewardWindow(menu);
    main_menu::BuildMenuDialogs(menu, showroom, homeButtons);
    BuildHomeCrossPromotion(home, canvas);
    // Must stay after all the builders: a panel added later would not be found by name.
    WireBackKey(canvas);
}

}  // namespace highwire
