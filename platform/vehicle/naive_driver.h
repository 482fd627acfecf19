#pragma once
#include <cstddef>

#include "engine/component.h"
#include "engine/handle.h"

namespace highwire {

class VehicleController;
class WaypointPath;

// The way a first-time keyboard player drives: gas held down all the way, never a brake, and the
// steering keys pressed fully left or right towards the centre line a fixed distance ahead. It knows
// nothing of curves, jumps or hazards; the levels are measured against it.
class NaiveDriver : public hw::Component {
  public:
    hw::Handle<WaypointPath> Path;
    float aimAhead = 14.0f;  // m along the path
    float deadZone = 2.0f;   // degrees off the aim inside which no key is held

    void Start() override;
    void FixedUpdate() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    hw::Handle<VehicleController> car_;
    std::size_t segment_ = 0;
    bool located_ = false;
};

}  // namespace highwire
