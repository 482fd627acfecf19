#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "menu/best_times.h"
#include "race/ghost_run.h"

namespace hw {
class GameObject;
class Text;
}  // namespace hw

namespace highwire {

// Times the run from GO in physics steps, notes the time at each checkpoint, shows the split against
// the best run of this level and mode for two seconds, records the car's pose for the ghost, and when
// the results open keeps a faster run as the new best (its times in the store, its ghost in a file).
// It only watches the race: nothing of the rules reads it.
class BestRunTracker : public hw::Component {
  public:
    static BestRunTracker* instance();

    // Scene content.
    hw::Handle<hw::GameObject> SplitPlate;  // hidden; shown with a split
    hw::Handle<hw::Text> SplitText;
    hw::Handle<hw::GameObject> ResultTimes;  // inside the results screen; hidden until they open
    hw::Handle<hw::Text> ResultTime;
    hw::Handle<hw::Text> ResultBest;
    hw::Handle<hw::GameObject> NewBest;
    int KeyframeSteps = 3;      // physics steps between two ghost keyframes
    float SplitSeconds = 2.0f;  // how long a split stays, in real seconds
    glm::vec4 AheadColor{0.3f, 0.9f, 0.4f, 1.0f};
    glm::vec4 BehindColor{1.0f, 0.3f, 0.25f, 1.0f};
    glm::vec4 LevelColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

    bool Racing() const { return racing_; }
    /// Seconds from GO, counted in whole physics steps (the car's pose is that of the last step).
    float RaceTime() const;
    GameMode Mode() const { return mode_; }
    int Level() const { return level_; }
    const LevelBounds& Bounds() const { return bounds_; }
    /// The best run when this race began.
    const std::optional<RunTimes>& BestBefore() const { return best_; }
    const std::vector<float>& Splits() const { return splits_; }
    /// Seconds from GO to the line; below 0 before the finish.
    float FinishTime() const { return finishTime_; }
    /// The results opened on a finish faster than the best before it.
    bool NewBestSet() const { return newBest_; }
    const GhostRun& Recording() const { return recording_; }
    /// The ghost file of this level and mode in the data folder (empty without one).
    const std::string& GhostPath() const { return ghostPath_; }

  private:
    void NoteCheckpoints();
    void ShowSplit(float delta);
    void Record();
    void Commit();

    bool racing_ = false;
    bool committed_ = false;
    bool newBest_ = false;
    int steps_ = 0;
    float finishTime_ = -1.0f;
    float splitLeft_ = 0.0f;
    GameMode mode_ = GameMode::Solo;
    int level_ = 1;
    LevelBounds bounds_;
    std::optional<RunTimes> best_;
    std::vector<hw::Handle<hw::GameObject>> checkpoints_;  // the level's "CheckPoint" triggers, in order
    std::vector<float> splits_;
    std::string lastSplit_;
    GhostRun recording_;
    hw::Handle<hw::GameObject> recordedCar_;
    std::string ghostPath_;
};

}  // namespace highwire
