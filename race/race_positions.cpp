// The podium of the finish scenery (`_UIManager::AssignPositions`), with the opponents' race rules.
#include <string>
#include <vector>

#include "ads/ads_loader.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "menu/saved_state.h"
#include "race/car_positions.h"
#include "race/level_handler.h"
#include "race/race_links.h"
#include "race/ui_manager.h"

namespace highwire {

namespace {
void Show(const std::vector<hw::Handle<CarPositions>>& places, int place, int car) {
    auto* podium = place >= 0 && place < static_cast<int>(places.size()) ? places[place].get() : nullptr;
    if (!podium) {
        hw::LogWarning("AssignPositions: no podium place " + std::to_string(place));
        return;
    }
    podium->index = car;
    podium->callforOn();
}
}  // namespace

void _UIManager::AssignPositions() {
    RaceLinks links(engine());
    onetimecheckComFailed = true;
    if (auto* panel = ControlsPanel.get()) {
        panel->alpha = 0.0f;
        panel->interactable = false;
    }
    const int playerCar = links.GetInt(keys::WeaponNo);
    auto* setup = _LevelHandler::instance();
    const int left = setup ? setup->LeftSideOponetIndex : 0;
    const int right = setup ? setup->RightSideOponentIndex : 0;

    if (links.RaceMode()) {
        // Read now: the opponents were switched off in the same step, so the count no longer changes.
        const int p = PlayerPosint;
        if (p == 1) {
            Show(CarPosition, 1, playerCar);
            Show(CarPosition, 2, left);
            Show(CarPosition, 3, right);
        } else if (p == 2) {
            const bool leftFirst = leftsidecarPosiIndex == 1;
            Show(CarPosition, 1, leftFirst ? left : right);
            Show(CarPosition, 2, playerCar);
            Show(CarPosition, 3, leftFirst ? right : left);
        } else if (p == 3) {
            Show(CarPosition, leftsidecarPosiIndex == 1 ? 1 : 2, left);
            Show(CarPosition, RightsidecarPosiIndex == 1 ? 1 : 2, right);
            Show(CarPosition, 3, playerCar);
        } else {
            hw::LogWarning("AssignPositions: " + std::to_string(p) + " cars across the line; no podium");
        }
    } else {
        Show(CarPosition, PlayerPosint, playerCar);
        if (setup)
            if (auto* end = setup->EndSceneObj.get())
                for (size_t child : {11, 12, 7, 8, 9})
                    if (auto* c = end->GetChild(child)) c->SetActive(false);
    }
    if (auto* balloons = engine().FindWithTag("Baloons")) balloons->SetActive(false);
    links.Ads([](AdsLoader& ads) { ads.HideBanner(); });
}

}  // namespace highwire
