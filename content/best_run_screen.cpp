/*
 * Builds the best-run widgets of a race: a HUD group carrying a BestRunTracker and a GhostCar, a
 * plate for split times, and a pair of times on the results panel. The functions here make the
 * widgets, store pointers to them in the tracker and leave the plate and the times hidden. The
 * tracker has to exist before the results part is built, since that part writes into it.
 */
#include "content/cars/car_templates.h"
#include "content/race_screen.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/graphic.h"
#include "race/best_run_tracker.h"
#include "race/ghost_car.h"
#include "race/ui_manager.h"

namespace highwire {

using namespace ui_factory;

namespace {

// A caption over a time, beside the results' stars.
hw::Text& TimeBlock(hw::GameObject& parent, const std::string& name, const std::string& caption, float x) {
    // x is the offset from the parent's centre, so -290 and 290 give mirrored blocks. The value
    // text is returned, not the block, because that is the part that changes later.
    auto& block = MakeGroup(parent, name, Rect::Center({x, 160}, {180, 90}));
    MakeText(block, "Caption", Rect::At({0.5f, 1}, {0, 0}, {180, 34}), caption, 24, Rgb(200, 210, 240));
    return MakeText(block, "Value", Rect::At({0.5f, 0}, {0, 4}, {180, 50}), "0:00.00", 36, palette::Gold);
}

void BuildResultTimes(BestRunTracker& tracker, hw::GameObject& results) {
    auto& times = MakeGroup(results, "BestRunTimes", Rect::Fill());
    tracker.ResultTimes = &times;
    tracker.ResultTime = &TimeBlock(times, "RunTime", "TIME", -290);
    tracker.ResultBest = &TimeBlock(times, "BestTime", "BEST", 290);
    auto& badge = MakeImage(times, "NewBest", Rect::Center({290, 95}, {170, 40}), palette::Green, "pill");
    MakeText(badge, "Text", Rect::Fill(2), "NEW BEST", 26);
    tracker.NewBest = &badge;
    // Hides both blocks and the badge together, since all of them are children of this group.
    times.SetActive(false);
}

}  // namespace

void BuildBestRun(const RaceScreenContext& c, hw::GameObject& canvas) {
    auto& hud = MakeGroup(canvas, "BestRun", Rect::Fill());
    auto& tracker = hud.AddComponent<BestRunTracker>();
    hud.AddComponent<GhostCar>().GhostModels = GhostCarTemplates(hw::Engine::Current());

    // Under the clock and the race place.
    auto& plate = MakeImage(hud, "SplitPlate", Rect::At({0.5f, 1}, {0, -196}, {200, 62}),
                            Rgb(10, 12, 28, 0.8f), "pill");
    // Keeps the plate from catching pointer input meant for what lies under it.
    plate.GetComponent<hw::Image>()->raycastTarget = false;
    tracker.SplitText = &MakeText(plate, "Split", Rect::Fill(4), "", 44);
    tracker.SplitPlate = &plate;
    plate.SetActive(false);

    // Without a dialog or its "Panel" child the result pointers are not set here, while the HUD
    // part above is complete all the same.
    if (auto* results = c.ui.MissionClearDialog.get())
        if (auto* panel = results->FindChild("Panel")) BuildResultTimes(tracker, *panel);
}

}  // namespace highwire
