/*
 * Adds the settings row with the two best-run toggles, ghost and splits. Both start from the saved
 * state and write each change straight back. The stored keys are "off" flags, so their values are
 * the reverse of what the toggles show.
 */
#include "content/settings_panel.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/pref_store.h"
#include "engine/ui/selectable.h"
#include "menu/best_times.h"
#include "race/ghost_car.h"

namespace highwire {

using namespace ui_factory;

void AddBestRunRow(hw::GameObject& panel) {
    auto& row = MakeGroup(panel, "BestRun", Rect::Center({0, -215}, {1000, 60}));
    MakeText(row, "Label", Rect::At({0, 0.5f}, {20, 0}, {300, 60}), "BEST RUN", 30, Rgb(230, 230, 255),
             hw::TextAnchor::MiddleLeft);
    // Used just for the starting positions. The listeners look the saved state up again when they
    // fire, so they hold no reference to this local.
    hw::PrefStore& store = SavedState::Of(hw::Engine::Current()).store();
    auto& ghost =
        MakeToggle(row, "GhostToggle", Rect::At({1, 0.5f}, {-340, 0}, {300, 50}), "GHOST", GhostShown(store));
    ghost.onValueChanged.AddListener([](bool on) {
        // Switching the ghost on stores 0, switching it off stores 1.
        SavedState::Of(hw::Engine::Current()).SetInt(keys::GhostOff, on ? 0 : 1);
        // In a race the ghost comes and goes at once; the menu's panel only saves the choice.
        if (auto* car = GhostCar::instance()) car->SetShown(on);
    });
    auto& splits = MakeToggle(row, "SplitsToggle", Rect::At({1, 0.5f}, {-20, 0}, {300, 50}), "SPLITS",
                              SplitsShown(store));
    // Saves the choice and nothing more; unlike the ghost, no running object is told.
    splits.onValueChanged.AddListener(
        [](bool on) { SavedState::Of(hw::Engine::Current()).SetInt(keys::SplitsOff, on ? 0 : 1); });
}

}  // namespace highwire
