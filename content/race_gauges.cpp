/*
 * Shows the player's speed and standing while driving. BuildRaceGauges creates the labels under
 * the controls panel and links them to a RaceGauges component, which then polls the car and the
 * LivePlace standings in LateUpdate. The last shown values are remembered, so a text is rebuilt
 * only when its number changes.
 */
#include "content/race_gauges.h"

#include <cmath>
#include <string>

#include "content/race_screen.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/live_place.h"

namespace highwire {

using namespace ui_factory;

const char* RaceGauges::Ordinal(int place) {
    switch (place) {
        case 1:
            return "1ST";
        case 2:
            return "2ND";
        case 3:
            return "3RD";
        default:
            return "4TH";
    }
}

void RaceGauges::LateUpdate() {
    hw::GameObject* car = engine().FindWithTag("Player");
    const VehicleController* vc = car ? car->GetComponent<VehicleController>() : nullptr;
    // Rounded to the nearest whole number, so 99.6 shows as 100. Without a car or its controller
    // the gauge reads 0.
    const int kmh = vc ? static_cast<int>(std::lround(vc->SpeedKmh())) : 0;
    // shownSpeed_ starts at -1, so a first reading of 0 still counts as a change.
    if (hw::Text* t = speed.get(); t && kmh != shownSpeed_) {
        t->text = std::to_string(kmh);
        shownSpeed_ = kmh;
    }
    const LivePlace* live = standings.get();
    // A place of 0 means there is no standing to show, and the plate is hidden.
    const int now = live ? live->place() : 0;
    if (hw::GameObject* plate = placePlate.get(); plate && plate->activeSelf() != (now > 0))
        plate->SetActive(now > 0);
    if (hw::Text* t = place.get(); t && now > 0 && now != shownPlace_) {
        t->text = std::string(Ordinal(now)) + "/" + std::to_string(live->cars());
        shownPlace_ = now;
    }
}

void RaceGauges::Inspect(hw::Inspector& in) const {
    in("speed", speed);
    in("placePlate", placePlate);
    in("place", place);
    in("standings", standings);
}

void BuildRaceGauges(const RaceScreenContext&, hw::GameObject& controlsPanel) {
    const hw::Color plate = Rgb(14, 18, 40, 0.72f), gold = Rgb(255, 204, 64), pale = Rgb(200, 210, 240);
    auto& gauges = MakeGroup(controlsPanel, "Gauges", Rect::Fill());
    auto& rules = gauges.AddComponent<RaceGauges>();

    // Bottom centre, between the two thumbs' controls.
    auto& speedo = MakeImage(gauges, "Speedometer", Rect::At({0.5f, 0}, {0, 24}, {220, 96}), plate, "pill");
    // Lets touches through, so the plate cannot block the driving controls.
    speedo.GetComponent<hw::Image>()->raycastTarget = false;
    rules.speed = &MakeText(speedo, "Speed", Rect::At({0, 0.5f}, {10, 0}, {116, 80}), "0", 58, {1, 1, 1, 1},
                            hw::TextAnchor::MiddleRight);
    MakeText(speedo, "Unit", Rect::At({1, 0.5f}, {-12, -8}, {76, 40}), "KM/H", 24, pale,
             hw::TextAnchor::MiddleLeft);

    // Under the race clock.
    auto& place = MakeImage(gauges, "PlacePlate", Rect::At({0.5f, 1}, {0, -116}, {170, 64}), plate, "pill");
    place.GetComponent<hw::Image>()->raycastTarget = false;
    rules.place = &MakeText(place, "Place", Rect::Fill(4), "1ST/3", 40, gold);
    // Hidden until LateUpdate sees a place above 0, which also replaces the sample text.
    place.SetActive(false);
    rules.placePlate = &place;
    rules.standings = &gauges.AddComponent<LivePlace>();
}

}  // namespace highwire
