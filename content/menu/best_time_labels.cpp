#include <string>

#include "content/menu/menu_parts.h"
#include "content/ui_factory.h"
#include "engine/game_object.h"
#include "menu/best_times.h"
#include "menu/menu_manager.h"

namespace highwire::main_menu {

using namespace ui_factory;

namespace {

void Label(const BestTimes& bests, GameMode mode, const std::vector<hw::Handle<hw::GameObject>>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = buttons[i].get();
        if (!button) continue;
        const auto best = bests.Best(mode, static_cast<int>(i) + 1);
        // Children 0 to 3 are the rules' (number, highest marker, lock, selection); this one comes after.
        // Bottom left, clear of the lock badge in the bottom right corner.
        auto& plate =
            MakeImage(*button, "BestTime", Rect::At({0, 0}, {6, 8}, {94, 30}), Rgb(10, 12, 28, 0.7f), "pill");
        MakeText(plate, "Text", Rect::Fill(2), best ? FormatRaceTime(best->time) : "", 20,
                 {1, 0.85f, 0.3f, 1});
        plate.SetActive(best.has_value());
    }
}

}  // namespace

void AddBestTimeLabels(const MenuBuild& menu) {
    const BestTimes bests = BestTimes::Of(menu.engine);
    Label(bests, GameMode::Race, menu.manager.LevelBtn);
    Label(bests, GameMode::Solo, menu.manager.LevelBtnSingle);
}

}  // namespace highwire::main_menu
