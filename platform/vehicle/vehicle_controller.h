#pragma once
#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Rigidbody;
class GameObject;
}  // namespace hw

namespace highwire {

// Per-car tuning, filled from the car data.
struct CarStats {
    float topSpeed = 38.0f;     // m/s on the flat, engine only
    float acceleration = 9.0f;  // m/s² from standstill
    float handling = 1.0f;      // steering and grip; 1 is an average car
    float nitroPower = 1.0f;    // 1 is an average boost
    float mass = 1200.0f;       // kg
};

// What a driver asks of the car. The player's controls, AiDriver and the autopilot all fill this.
struct VehicleInput {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1; reverses once the car has stopped
    float steer = 0.0f;     // -1 (left) .. 1 (right)
    bool handbrake = false;
    float nitro = 0.0f;  // 0..1
};

struct WheelState {
    glm::vec3 localAttach{0.0f};  // top of the suspension, car space
    bool front = false;
    bool grounded = false;
    float springLength = 0.0f;  // current length below the attach point
    float compression = 0.0f;   // 0 fully out .. 1 fully in
    glm::vec3 contactPoint{0.0f};
    glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
    float steerAngle = 0.0f;  // degrees
    float spinAngle = 0.0f;   // degrees
};

// An arcade car on four raycast wheels over a Bullet body. Made for stunt tracks: the body's centre of
// mass sits low and tyre forces act at its height, so curves do not tip it; in the air it keeps itself
// level with its flight path and lands on its wheels.
class VehicleController final : public hw::Component {
  public:
    // The car ignores driving input while this is false.
    bool ControlEnabled = true;
    // 0..100. Spent while nitro and gas are both at least 0.8 and it is above 5; refills 3 s after use.
    float Nitro = 100.0f;

    CarStats stats;
    VehicleInput input;

    float nitroSpendPerSecond = 20.0f;
    float nitroRefillDelay = 3.0f;  // s without use before refilling
    /// Called with true when nitro starts and false when it stops (the race's speed effect).
    std::function<void(bool)> onNitroChanged;
    /// Shown while nitro burns, when set.
    hw::Handle<hw::GameObject> speedEffect;

    // Geometry in the car's space (+z forward, +y up).
    float wheelBase = 2.6f;
    float trackWidth = 1.6f;
    float wheelRadius = 0.35f;
    float attachHeight = 0.45f;        // height of the suspension tops
    float suspensionTravel = 0.35f;    // spring length at full extension
    float suspensionFrequency = 2.2f;  // Hz, per corner
    float suspensionDamping = 0.55f;   // of critical
    float maxSteerAngle = 32.0f;       // degrees at walking speed
    float highSpeedSteerAngle = 9.0f;  // degrees at top speed
    float grip = 1.4f;                 // tyre friction coefficient, before handling
    float downforce = 0.6f;            // extra weight at top speed, as a share of the car's weight
    float airLeveling = 4.0f;          // how fast the car lines up with its flight path, 1/s
    /// Wheel models placed and spun every frame, in the order front left, front right, rear left, rear right.
    std::vector<hw::Handle<hw::GameObject>> wheelVisuals;

    /// Engine off: no throttle and no nitro from now on; the car rolls on.
    void StopEngine();
    bool engineRunning() const { return engineRunning_; }

    hw::Rigidbody* body() const;
    /// Signed speed along the car's forward axis, m/s.
    float ForwardSpeed() const;
    float SpeedKmh() const;
    int GroundedWheels() const;
    bool IsGrounded() const { return GroundedWheels() > 0; }
    bool NitroActive() const { return nitroActive_; }
    /// Seconds since nitro last burned.
    float TimeSinceNitro() const { return sinceNitro_; }
    const std::array<WheelState, 4>& wheels() const { return wheels_; }
    /// The input the car acts on this step: `input` filtered by ControlEnabled and the engine.
    VehicleInput EffectiveInput() const;

    /// The nitro rule for one step; returns whether nitro burns. Public for the gauges' tests.
    bool UpdateNitro(const VehicleInput& in, float dt);

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    void LayOutWheels();
    void DriveStep(float dt);
    void AirControl(hw::Rigidbody& rb, float dt);
    void LevelTowardsGround(hw::Rigidbody& rb, float dt);
    void FollowSurface(hw::Rigidbody& rb);
    void SetNitroActive(bool active);

    hw::Handle<hw::Rigidbody> body_;
    std::array<WheelState, 4> wheels_{};
    std::array<float, 4> lastCompression_{};
    bool engineRunning_ = true;
    bool nitroActive_ = false;
    float sinceNitro_ = 0.0f;  // counted from the car's start
    float steerAngle_ = 0.0f;
    float airTime_ = 0.0f;
    float stuckUpsideDown_ = 0.0f;
};

}  // namespace highwire
