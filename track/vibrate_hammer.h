#pragma once
#include "engine/component.h"

namespace highwire {

// Vibrates the device when the hammer strikes while the player's car is inside the hammer's
// trigger zone.
class VibrateHammer : public hw::Component {
  public:
    bool vibratecheck = false;  // the player's car is inside the zone

    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;
    /// The hammer strikes.
    void VibrateFunc();

    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
