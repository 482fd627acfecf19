#pragma once
#include <cstddef>

#include "engine/component.h"
#include "engine/handle.h"

namespace highwire {

class VehicleController;
class WaypointPath;

// Drives a car along a WaypointPath through the same inputs as the player: steers at a point ahead on
// the path, slows for curves and for the jumps and gaps the path marks, and backs up and retries when
// stuck. At start it takes a path of the scene if none is set and makes its sensing trigger "Detector".
class AiDriver : public hw::Component {
  public:
    hw::Handle<WaypointPath> Path;
    float difficulty = 0.5f;          // 0 easy .. 1 hard
    float pace = 1.0f;                // share of the speeds it would dare that it drives at
    float lookAhead = 7.0f;           // m, plus lookAheadPerSpeed × speed
    float lookAheadPerSpeed = 0.35f;  // s
    float cornerAcceleration = 8.0f;  // sideways m/s² the driver dares in curves
    float brakeDeceleration = 9.0f;   // m/s² it plans with
    float laneOffset = 0.0f;          // m to the right of the path
    float recoverySeconds = 1.5f;     // s stuck before it backs up and tries again
    bool useNitro = true;
    /// Keeps to the hold hints before hazards; off for a driver that times the hazards itself.
    bool holdsForHazards = true;
    hw::Handle<hw::GameObject> Detector;

    /// Distance covered along the path since the start, laps included.
    float travelled() const { return travelled_; }
    int laps() const { return laps_; }
    bool reversing() const { return reverseTime_ > 0.0f; }
    float targetSpeed() const { return targetSpeed_; }

    void Start() override;
    void FixedUpdate() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    float SpeedLimitAhead(const WaypointPath& path, float from, float speed) const;
    bool JumpAhead(const WaypointPath& path, float from, float range, float& hint) const;
    void CreateDetector();

    hw::Handle<VehicleController> car_;
    std::size_t segment_ = 0;
    bool located_ = false;
    float lastDistance_ = 0.0f;
    float travelled_ = 0.0f;
    int laps_ = 0;
    float stuckTime_ = 0.0f;
    float reverseTime_ = 0.0f;
    float reverseSteer_ = 0.0f;
    float targetSpeed_ = 0.0f;
    int retries_ = 0;
    float avoidOffset_ = 0.0f;  // m beside the path while getting round an obstacle
    float avoidTime_ = 0.0f;
};

}  // namespace highwire
