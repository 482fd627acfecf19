/*
 * Replays a recorded run as a car model that moves with the race clock. Awake registers the
 * component and reads the saved switch; the file is read on the first LateUpdate, through Load,
 * which fills run_ and model_. From then on LateUpdate samples run_ at the race time and places
 * the model.
 */
#include "race/ghost_car.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/pref_store.h"
#include "menu/best_times.h"
#include "race/best_run_tracker.h"
#include "race/ghost_file.h"

namespace highwire {

GhostCar* GhostCar::instance() {
    return hw::Engine::Current().GetInstance<GhostCar>();
}

void GhostCar::Awake() {
    engine().SetInstance(this);
    shown_ = GhostShown(SavedState::Of(engine()).store());
}

// Tried once: loaded_ is set before the early returns, so a missing or refused file is not read
// again every frame.
void GhostCar::Load() {
    loaded_ = true;
    auto* tracker = BestRunTracker::instance();
    if (!tracker || tracker->GhostPath().empty()) return;
    run_ = ReadGhostFile(tracker->GhostPath(), {tracker->Mode(), tracker->Level(), tracker->Bounds()});
    if (!run_) return;
    const auto car = static_cast<size_t>(run_->car);
    // The file may name a car that this list has no model for; run_ then stays filled, but nothing
    // is driven.
    if (car >= GhostModels.size()) return;
    const GhostPose start = run_->PoseAt(0);
    model_ = &engine().Instantiate(GhostModels[car], start.position, start.rotation);
}

// Hiding takes effect at once; showing waits for the next LateUpdate, which checks that the run is
// still going.
void GhostCar::SetShown(bool shown) {
    shown_ = shown;
    if (auto* model = model_.get(); model && !shown) model->SetActive(false);
}

// After the frame's physics steps, so the ghost stands where the car stood at the same race time.
void GhostCar::LateUpdate() {
    // The tracker has started by now and knows the level and its bounds.
    if (!loaded_) Load();
    auto* model = model_.get();
    if (!model || !run_) return;
    auto* tracker = BestRunTracker::instance();
    const float t = tracker ? tracker->RaceTime() : 0.0f;
    // With 101 keyframes 0.06 s apart the ghost disappears after 6 s.
    const bool driving = shown_ && t <= run_->Duration();
    if (model->activeSelf() != driving) model->SetActive(driving);
    if (!driving) return;
    const GhostPose pose = run_->PoseAt(t);
    model->transform().SetPosition(pose.position);
    model->transform().SetRotation(pose.rotation);
}

void GhostCar::Inspect(hw::Inspector& in) const {
    in("shown", shown_);
    in("loaded", run_.has_value());
    in("model", model_);
    in("car", run_ ? run_->car : -1);
    in("keyframes", run_ ? run_->keys.size() : 0);
    in("finishTime", run_ ? run_->finishTime : -1.0f);
}

}  // namespace highwire
