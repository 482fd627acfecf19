#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/race_world.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
class Scene;
}  // namespace hw

namespace highwire {

class _UIManager;

/// The race screen: the race screen controller and every widget it drives (HUD, count-down, controls,
/// guided prompts, pause, results, double reward, failed screen with the skip offer, revive offer,
/// free-life notice, fade, settings placeholder, loading overlays and the loading screen).
_UIManager& BuildRaceScreen(hw::Scene& scene, const RaceWorld& world);

// What the parts of the race screen share while they are built.
struct RaceScreenContext {
    _UIManager& ui;
    const RaceWorld& world;
    hw::Handle<_UIManager> handle;

    /// A click handler calling the controller's methods in order, while the controller exists.
    std::function<void()> Call(std::vector<void (_UIManager::*)()> methods) const;
};

/// The on-screen controls, with their layout, drag area and nitro helpers; returns the panel.
hw::GameObject& BuildRaceControls(const RaceScreenContext& context, hw::GameObject& canvas);
/// The end-of-run screens: results, double reward, failed screen, skip offer, revive, free-life notice.
void BuildRaceDialogs(const RaceScreenContext& context, hw::GameObject& canvas);
/// The best-run extras: the split under the clock, the times on the results screen, the ghost car.
void BuildBestRun(const RaceScreenContext& context, hw::GameObject& canvas);

}  // namespace highwire
