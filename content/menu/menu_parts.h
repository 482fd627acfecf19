#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "menu/daily_rewards.h"
#include "menu/menu_manager.h"

namespace hw {
class AudioSource;
class Button;
class Camera;
class Engine;
class GameObject;
class Scene;
}  // namespace hw

namespace highwire {

class CamLerp;
class CarCatalog;

namespace main_menu {

using MM = hw::Handle<Menu_Manager>;
using Action = std::function<void()>;

/// A click action that calls a method of the menu manager while it lives.
inline Action Call(MM m, void (Menu_Manager::*method)()) {
    return [m, method] {
        if (auto* p = m.get()) (p->*method)();
    };
}

/// Shows or hides each listed object when called.
Action Show(std::vector<std::pair<hw::Handle<hw::GameObject>, bool>> list);

/// The 3D side of the menu: the cars on their turntable, light, music and the camera's stations.
struct Showroom {
    hw::Camera& camFar;
    hw::GameObject& post;
    hw::AudioSource& click;
    hw::AudioSource& music;
    CamLerp& lerp;
    Menu_Manager& manager;
};

/// What the panel builders share while the scene is built: the canvas, its panels and the manager.
struct MenuBuild {
    hw::Engine& engine;
    const CarCatalog& catalog;
    Menu_Manager& manager;
    MM m;
    hw::Handle<CamLerp> cam;
    hw::GameObject& canvas;
    hw::GameObject& home;
    hw::GameObject& garage;
    hw::GameObject& modes;
    hw::GameObject& levels;

    hw::Handle<hw::GameObject> homeH() const { return hw::Handle<hw::GameObject>(&home); }
    hw::Handle<hw::GameObject> garageH() const { return hw::Handle<hw::GameObject>(&garage); }
    hw::Handle<hw::GameObject> modesH() const { return hw::Handle<hw::GameObject>(&modes); }
    hw::Handle<hw::GameObject> levelsH() const { return hw::Handle<hw::GameObject>(&levels); }

    /// Plays the click sound, then runs `f`.
    Action WithClick(Action f) const;
    /// Moves the camera to one of its stations: 0 home, 1 garage, 2 level choice.
    Action CamTo(int station) const;
};

/// The home panel's buttons that the dialogs open.
struct HomeButtons {
    hw::Button& settings;
    hw::Button& rate;
    hw::Button& quit;
};

Showroom BuildShowroom(hw::Scene& scene, const CarCatalog& catalog);
HomeButtons BuildHomePanel(const MenuBuild& menu);
void BuildGaragePanel(const MenuBuild& menu);
/// The mode choice and the race and solo level lists.
void BuildLevelLists(const MenuBuild& menu);
/// Each level button's best time of its mode, as its child 4 (hidden while the level has none).
void AddBestTimeLabels(const MenuBuild& menu);
/// The daily prize window and the home panel's button that opens it.
void BuildDailyRewardWindow(const MenuBuild& menu);
/// The largest prize of a day: a million times the first day's, and far from the top of an int.
constexpr std::int64_t MaxReward = 100'000'000;
/// The prizes of a daily_rewards.json document, in order; an entry without a name or a whole amount
/// from 0 to MaxReward is skipped with a log line, a sprite that is not a text shows the coin.
std::vector<Reward> ReadRewards(const nlohmann::json& doc);
/// The buy, settings, quit and rate dialogs and the loading panels, above every other panel.
void BuildMenuDialogs(const MenuBuild& menu, const Showroom& showroom, const HomeButtons& home);

}  // namespace main_menu
}  // namespace highwire
