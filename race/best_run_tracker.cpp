/*
 * Measures one run by counting physics steps from GO, compares it with the stored best and records
 * poses for a ghost. Start loads the best times and sets up the checkpoint and recording state.
 * Each FixedUpdate after GO notes passed checkpoints, looks for the finish and adds a keyframe
 * when one is due, before the step count moves on. Update works in frame time: it hides the split
 * plate and, once the results are open after a finish, has the run committed a single time.
 */
#include "race/best_run_tracker.h"

#include <algorithm>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/ui/graphic.h"
#include "race/course_bounds.h"
#include "race/ghost_file.h"
#include "race/level_handler.h"
#include "race/player.h"
#include "race/ui_manager.h"

namespace highwire {

namespace {
// Keyframes after the line, so the ghost rolls out instead of vanishing on it.
constexpr float RollOutSeconds = 1.0f;
// An hour of keyframes at the finest rate; a run that long stops recording.
constexpr size_t MostKeyframes = 3600 * 100;

// An empty prefab list falls back to CarCount, since a size of 0 would give the clamp in Start an
// upper bound of -1.
int CarsThere() {
    auto* setup = _LevelHandler::instance();
    return setup && !setup->CarPrefab.empty() ? static_cast<int>(setup->CarPrefab.size()) : CarCount;
}

void SetActive(const hw::Handle<hw::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}
}  // namespace

BestRunTracker* BestRunTracker::instance() {
    return hw::Engine::Current().GetInstance<BestRunTracker>();
}

void BestRunTracker::Awake() {
    engine().SetInstance(this);
}

void BestRunTracker::Start() {
    mode_ = SavedState::Of(engine()).Mode();
    if (auto* setup = _LevelHandler::instance()) {
        level_ = setup->PlayedLevel;
        // Level numbers start at 1. A level of 0 wraps to a huge index, fails the size check and
        // leaves the bounds at their default.
        const auto index = static_cast<size_t>(level_ - 1);
        if (index < setup->Levels.size())
            if (auto* level = setup->Levels[index].get()) bounds_ = CourseBounds(*level);
    }
    // Kept as it was before the race, so splits and the results compare with the old best even
    // after Commit offers the new one.
    best_ = BestTimes::Of(engine()).Best(mode_, level_);
    for (auto* trigger : engine().FindGameObjectsWithTag("CheckPoint")) checkpoints_.push_back(trigger);
    // -1 marks a checkpoint not yet passed. Splits are matched by index with the checkpoints and
    // with the stored best run's splits.
    splits_.assign(checkpoints_.size(), -1.0f);
    if (auto* folder = engine().GetService<hw::DataFolder>())
        ghostPath_ = folder->File(GhostFileName(mode_, level_));
    recording_.mode = mode_;
    recording_.level = level_;
    // The car the set-up spawned: a saved number without a car is held to the cars there are.
    recording_.car = std::clamp(SavedState::Of(engine()).GetInt(keys::WeaponNo), 0, CarsThere() - 1);
    recording_.interval = static_cast<float>(KeyframeSteps) * engine().time.fixedDeltaTime;
    recording_.bounds = bounds_;
    SetActive(SplitPlate, false);
    SetActive(ResultTimes, false);
}

// Multiplying a whole step count avoids the rounding drift of adding up small floats.
float BestRunTracker::RaceTime() const {
    return static_cast<float>(steps_) * engine().time.fixedDeltaTime;
}

void BestRunTracker::FixedUpdate() {
    if (!racing_) {
        auto* ui = _UIManager::instance();
        if (!ui || !ui->GoShown()) return;
        racing_ = true;
    }
    // Triggers of the last physics step: they happened at its end, which is now.
    NoteCheckpoints();
    // The first step that sees ClearCheck fixes the time; later steps leave it alone.
    if (finishTime_ < 0)
        if (auto* player = _Player::instance(); player && player->ClearCheck) finishTime_ = RaceTime();
    const bool rollingOut = finishTime_ < 0 || RaceTime() <= finishTime_ + RollOutSeconds;
    // With KeyframeSteps at 3, steps 0, 3, 6 and so on are recorded. The max keeps a setting of 0
    // from dividing by zero.
    if (!committed_ && rollingOut && steps_ % std::max(KeyframeSteps, 1) == 0) Record();
    ++steps_;
}

void BestRunTracker::NoteCheckpoints() {
    for (size_t i = 0; i < checkpoints_.size(); ++i) {
        if (splits_[i] >= 0) continue;
        // A trigger that no longer exists counts as passed too.
        auto* trigger = checkpoints_[i].get();
        // The car's rule switches a checkpoint's trigger off when it passes it.
        if (trigger && trigger->activeSelf()) continue;
        splits_[i] = RaceTime();
        // The stored run may have fewer splits or an unpassed one; neither gives a comparison.
        if (best_ && i < best_->splits.size() && best_->splits[i] >= 0)
            ShowSplit(splits_[i] - best_->splits[i]);
    }
}

void BestRunTracker::ShowSplit(float delta) {
    lastSplit_ = FormatSplit(delta);
    if (!SplitsShown(SavedState::Of(engine()).store())) return;
    if (auto* text = SplitText.get()) {
        text->text = lastSplit_;
        const int sign = SplitSign(delta);
        text->color = sign < 0 ? AheadColor : sign > 0 ? BehindColor : LevelColor;
    }
    SetActive(SplitPlate, true);
    // A new split restarts the countdown, even while an earlier one is still showing.
    splitLeft_ = SplitSeconds;
}

void BestRunTracker::Record() {
    if (recording_.keys.size() >= MostKeyframes) return;
    auto* player = _Player::instance();
    hw::GameObject* car = player ? &player->gameObject() : nullptr;
    if (!car) {
        // No car between a wreck and its respawn: the ghost waits where the car was.
        if (!recording_.keys.empty()) recording_.keys.push_back(recording_.keys.back());
        return;
    }
    // A cut is the index of the new car's first keyframe: with 40 keys stored, it is 40. It has to
    // be taken before the key is added and before recordedCar_ changes.
    if (!recording_.keys.empty() && recordedCar_.get() != car)
        recording_.cuts.push_back(static_cast<std::uint32_t>(recording_.keys.size()));
    recordedCar_ = car;
    recording_.keys.push_back({car->transform().position(), car->transform().rotation()});
}

void BestRunTracker::Update() {
    if (splitLeft_ > 0) {
        splitLeft_ -= engine().time.unscaledDeltaTime;
        if (splitLeft_ <= 0) SetActive(SplitPlate, false);
    }
    if (committed_ || finishTime_ < 0) return;
    auto* ui = _UIManager::instance();
    auto* results = ui ? ui->MissionClearDialog.get() : nullptr;
    if (!results || !results->activeInHierarchy() || ui->levelfailedcheck) return;
    Commit();
}

void BestRunTracker::Commit() {
    // Set first, this also ends the recording, even if the roll-out second is not over.
    committed_ = true;
    const RunTimes run{finishTime_, splits_};
    newBest_ = BestTimes::Of(engine()).Offer(mode_, level_, run);
    if (newBest_ && !ghostPath_.empty() && recording_.keys.size() >= 2) {
        recording_.finishTime = finishTime_;
        if (WriteGhostFile(ghostPath_, recording_))
            hw::LogInfo("ghost: kept the new best run of " + std::to_string(recording_.keys.size()) +
                        " keyframes in " + ghostPath_);
    }
    if (auto* text = ResultTime.get()) text->text = FormatRaceTime(finishTime_);
    // With an old best of 61.2, a run of 60.8 shows 60.8 here and a run of 62.0 shows 61.2.
    if (auto* text = ResultBest.get())
        text->text = FormatRaceTime(newBest_ || !best_ ? finishTime_ : best_->time);
    SetActive(NewBest, newBest_);
    SetActive(ResultTimes, true);
}

void BestRunTracker::Inspect(hw::Inspector& in) const {
    in("SplitPlate", SplitPlate);
    in("SplitText", SplitText);
    in("ResultTimes", ResultTimes);
    in("KeyframeSteps", KeyframeSteps);
    in("racing", racing_);
    in("raceTime", RaceTime());
    in("finishTime", finishTime_);
    in("bestBefore", best_ ? best_->time : -1.0f);
    in("splits", splits_);
    in("lastSplit", lastSplit_);
    in("newBest", newBest_);
    in("keyframes", recording_.keys.size());
    in("ghostPath", ghostPath_);
}

}  // namespace highwire
