#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace highwire {

class AiDriver;
class ControlButton;
class HazardGate;
class NaiveDriver;
class VehicleController;
class WaypointPath;

// A driver bot for the player's car. Once the race's controls take presses, it drives with AiDriver's path
// following along the course's centre line ("PlayerWayPoint"), holds back for hazards that will be in the way
// when it gets there, keeps its distance to a car standing ahead, and answers the guided prompts of the first
// race as a player would: it presses the gas and nitro controls and drags the drag area when they are asked
// for. While it drives, the player's own input is switched off. With `naive` it drives as a first-time
// player does instead (NaiveDriver: full gas, no brake, all-or-nothing steering), still answering the
// prompts. As an `expert` it drives as a skilled player who knows the course: it skips the intro, dares in
// curves what the best opponents dare, and instead of crawling up to a hazard it times its arrival and
// passes at speed.
class Autopilot : public hw::Component {
  public:
    /// The path to follow; empty: the object tagged "PlayerWayPoint".
    hw::Handle<WaypointPath> Path;
    float brakeDeceleration = 7.0f;  // m/s² it plans its stops with
    float startAcceleration = 6.0f;  // m/s² it expects from a standing start
    bool answerPrompts = true;
    /// Drives with NaiveDriver: no care for curves, jumps, hazards or cars ahead. Set at wake when the car
    /// carries a NaiveDriver and no AiDriver.
    bool naive = false;
    /// Drives as a skilled player (see above); set with SetExpert.
    bool expert() const { return expert_; }
    void SetExpert(bool expert);

    /// Distance along the path of the car's centre (valid after the first physics step).
    float distance() const { return distance_; }
    /// True while it holds the car back for a hazard ahead.
    bool waiting() const { return waiting_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    bool ControlsLive() const;
    void Locate();
    void HoldForHazards();
    /// The expert's approach to a hazard the way past is not clear for: true when it holds back.
    bool TimeHazard(const HazardGate& gate, float toDanger, float clear);
    void SkipIntro();
    void KeepDistance();
    void AnswerPrompts();
    void Tap(const hw::Handle<ControlButton>& button, float holdSeconds);

    hw::Handle<VehicleController> car_;
    void EnableDriver(bool on);
    bool DriverEnabled() const;

    hw::Handle<AiDriver> driver_;
    hw::Handle<NaiveDriver> naive_;
    size_t segment_ = 0;
    bool located_ = false;
    float distance_ = 0.0f;
    bool waiting_ = false;
    hw::Handle<ControlButton> held_;
    float holdLeft_ = 0.0f;
    float dragTime_ = 0.0f;
    bool expert_ = false;
};

// Whether the autopilot drives the player's car: a service that puts an Autopilot on the current
// player car (the object tagged "Player", also after every respawn) while it is on.
class AutopilotSwitch {
  public:
    explicit AutopilotSwitch(hw::Engine& engine);
    ~AutopilotSwitch();
    AutopilotSwitch(const AutopilotSwitch&) = delete;
    AutopilotSwitch& operator=(const AutopilotSwitch&) = delete;

    /// The engine's switch, created on first use.
    static AutopilotSwitch& Of(hw::Engine& engine);

    void SetOn(bool on);
    bool on() const { return on_; }
    /// Drive as a first-time player (see Autopilot::naive); a change puts the other driver on from the
    /// frame after next.
    void SetNaive(bool naive);
    bool naive() const { return naive_; }
    /// Drive as a skilled player (see Autopilot::SetExpert), on this car and every later one.
    void SetExpert(bool expert);
    bool expert() const { return expert_; }
    /// The car it drives now, or nullptr.
    hw::GameObject* car() const;
    /// Puts the autopilot on the current player car, or takes it off (run every frame).
    void Apply();

  private:
    hw::Engine& engine_;
    int system_ = 0;
    bool on_ = false;
    bool naive_ = false;
    bool expert_ = false;
    hw::Handle<Autopilot> pilot_;
};

}  // namespace highwire
