/*
 * Follows the player's car along the waypoint path and shows the tip for the distance reached.
 * Each frame finds the car, shows or hides the screen to match, then locates the car on the path,
 * starting from the segment remembered from the frame before.
 */
#include "race/tutorial_hud.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/ui/graphic.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire {

const std::string& TutorialHud::TipAt(float distance) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const std::string* shown = &none;
    // The last match wins, so Tips must be sorted: with tips from 0, 50 and 120, a distance of 60
    // gives the second.
    for (const Tip& tip : Tips)
        if (tip.from <= distance) shown = &tip.text;
    return *shown;
}

void TutorialHud::Update() {
    hw::GameObject* car = engine().FindWithTag("Player");
    if (hw::GameObject* hud = Hud.get(); hud && hud->activeSelf() != (car != nullptr))
        hud->SetActive(car != nullptr);
    if (!Path)
        if (hw::GameObject* p = engine().FindWithTag("PlayerWayPoint"))
            Path = p->GetComponent<WaypointPath>();
    WaypointPath* path = Path.get();
    hw::Text* text = TipText.get();
    if (!path || !car || !text || path->count() < 2) return;
    const glm::vec3 at = car->transform().position();
    // The first search has no earlier segment to go by, so it passes the position alone.
    const PathLocation loc = located_ ? path->Closest(at, segment_, 3) : path->Closest(at);
    located_ = true;
    segment_ = loc.segment;
    const std::string& tip = TipAt(loc.distance);
    if (text->text != tip) text->text = tip;
}

void TutorialHud::Inspect(hw::Inspector& in) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Tip& tip : Tips) list.push_back({{"from", tip.from}, {"text", tip.text}});
    in("Tips", list);
    in("TipText", TipText);
    in("Hud", Hud);
    in("Path", Path);
}

}  // namespace highwire
