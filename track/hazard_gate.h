#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace highwire {

class AnimationDelayBase;
class HurdleHydrolic;
class TweenAnimation;

// One step of a hazard's looping movement as drivers see it: the share of the step (0..1) during which
// the hazard stands in the way. dangerFrom >= dangerTo: never in the way during this step.
struct HazardStep {
    float duration = 1.0f;
    float dangerFrom = 0.0f;
    float dangerTo = 0.0f;
};

// On a hazard (press, hammer, moving platform, barrier): knows how long the way past it stays clear,
// from the hazard's own timing, and keeps its "AICarStop" zone switched on while the way is not clear
// for long enough to get through: it comes on once a car rolling in at the approach speed would no
// longer make it (`rollTime`), and goes off once a car standing in it would (`commitTime`). Opponents
// wait inside the zone; the autopilot reads SafeFor().
//
// Timed hazards follow a looping animation; the gate reads the hazard's own components for the rest:
// the animation delay that pauses it after every second step, and the hydraulic part that vanishes
// or comes back with every second step. A barrier clears for `barrierOpenTime` when a car reaches
// its switch.
class HazardGate final : public hw::Component {
  public:
    enum class Kind { Timed, Barrier };
    Kind kind = Kind::Timed;
    std::vector<HazardStep> steps;
    hw::Handle<TweenAnimation> animation;
    /// The hazard's pause between cycles, and its vanishing part; either may be absent.
    hw::Handle<AnimationDelayBase> delay;
    hw::Handle<HurdleHydrolic> hydrolic;
    /// The part that wrecks or carries a car; hidden while the hazard is away.
    hw::Handle<hw::GameObject> solid;
    hw::Handle<hw::GameObject> stopZone;
    /// Seconds a car standing in the stop zone needs until it is past the hazard.
    float commitTime = 2.5f;
    /// The same for a car rolling into the zone at the approach speed (at most commitTime).
    float rollTime = 2.5f;
    /// Along the course's centre line: the stop zone's entry, and where the danger begins and ends.
    float zoneStart = 0.0f;
    float dangerStart = 0.0f;
    float dangerEnd = 0.0f;
    // Barriers.
    float barrierOpenTime = 2.0f;

    /// Seconds from now during which the hazard stays out of the way (0: in the way now); capped at 60.
    float SafeFor() const;
    /// Seconds from now until the way stays clear for at least `need` seconds (0: from now); 60 when
    /// no such stretch begins within 60 s.
    float ClearIn(float need) const;
    /// A barrier was switched open now.
    void BarrierOpened();

    void Awake() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

    /// Every gate of the engine that has woken, in the order they woke (the level's tree order);
    /// destroyed ones are gone, inactive ones are left for the reader to pass over.
    static const std::vector<hw::Handle<HazardGate>>& AllAwake(hw::Engine& engine);

  private:
    /// Calls visit(from, to) for each coming stretch in the way, in seconds from now, in order, within
    /// the horizon; stops early when visit returns false.
    template <class Visit>
    void ForEachDanger(Visit visit) const;
    void StepFinished();
    double Now() const;

    double lastStep_ = 0.0;   // when the latest step finished
    double openedAt_ = -1e9;  // barriers: the last opening
};

}  // namespace highwire
