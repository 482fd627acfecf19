#pragma once
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "race/ghost_run.h"

namespace hw {
class GameObject;
}

namespace highwire {

// The ghost of the best run of this level and mode: a see-through model of the car that set it,
// driving the recorded run in step with the race time of BestRunTracker (it stands at the start
// until GO). It has no body, collider, tag or rules, so nothing collides with it and no race rule
// counts it. A damaged or foreign ghost file is left unplayed with a log line.
class GhostCar : public hw::Component {
  public:
    static GhostCar* instance();

    // Scene content: one model per car, in garage order; a model has no physics.
    std::vector<hw::Template> GhostModels;

    void Awake() override;
    void LateUpdate() override;
    void Inspect(hw::Inspector& in) const override;

    /// Switches the ghost on or off for the rest of the race (the settings' toggle).
    void SetShown(bool shown);
    /// The model driving the run, or null (no ghost for this level, or switched off).
    hw::GameObject* Model() const { return model_.get(); }
    const std::optional<GhostRun>& Run() const { return run_; }

  private:
    void Load();

    bool loaded_ = false;
    bool shown_ = true;
    std::optional<GhostRun> run_;
    hw::Handle<hw::GameObject> model_;
};

}  // namespace highwire
