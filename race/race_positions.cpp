// The podium of the finish scenery (`_UIManager::AssignPositions`), with the opponents' race rules.
#include <algorithm>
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

PodiumPlaces PodiumByCrossing(int playerPlace, int leftPlace, int rightPlace) {
    bool taken[4] = {true, false, false, false};
    auto take = [&](int place) {
        taken[place] = true;
        return place;
    };
    auto crossed = [&](int place) { return place >= 1 && place <= 3 && !taken[place]; };
    auto firstFree = [&] {
        for (int place = 1; place <= 3; ++place)
            if (!taken[place]) return take(place);
        return 3;
    };
    PodiumPlaces p;
    p.player = take(std::clamp(playerPlace, 1, 3));
    p.left = crossed(leftPlace) ? take(leftPlace) : 0;
    p.right = crossed(rightPlace) ? take(rightPlace) : 0;
    // Cars still on the road take the places left over, the left-hand opponent first.
    if (p.left == 0) p.left = firstFree();
    if (p.right == 0) p.right = firstFree();
    return p;
}

int _UIManager::PlayerPlace() const {
    // Each car across the line took the next number of the count, so the player's place is the one
    // number up to the count that no opponent holds.
    const int count = std::clamp(PlayerPosint, 1, 3);
    for (int place = 1; place <= count; ++place)
        if (place != leftsidecarPosiIndex && place != RightsidecarPosiIndex) return place;
    return count;
}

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
        // Read now: the opponents were switched off in the same step, so the places no longer change.
        const PodiumPlaces places =
            PodiumByCrossing(PlayerPlace(), leftsidecarPosiIndex, RightsidecarPosiIndex);
        Show(CarPosition, places.player, playerCar);
        Show(CarPosition, places.left, left);
        Show(CarPosition, places.right, right);
    } else {
        Show(CarPosition, PlayerPlace(), playerCar);
        if (setup)
            if (auto* end = setup->EndSceneObj.get())
                for (size_t child : {11, 12, 7, 8, 9})
                    if (auto* c = end->GetChild(child)) c->SetActive(false);
    }
    if (auto* balloons = engine().FindWithTag("Baloons")) balloons->SetActive(false);
    links.Ads([](AdsLoader& ads) { ads.HideBanner(); });
}

}  // namespace highwire
