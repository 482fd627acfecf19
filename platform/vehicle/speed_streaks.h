#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class ParticleSystem;
}

namespace highwire {

// Streaks rushing past the driving camera once the car is fast, thicker with speed and thickest while
// its nitro burns. Sits on a particle object in front of the camera; reads the object tagged "Player".
class SpeedStreaks : public hw::Component {
  public:
    float fromSpeed = 24.0f;  // m/s where the first streaks show
    float fullSpeed = 44.0f;  // m/s where they are at their densest without nitro
    float fullRate = 70.0f;   // streaks a second at fullSpeed
    float nitroRate = 140.0f;

    /// Streaks a second at a speed (m/s), with or without nitro.
    float RateFor(float speed, bool nitro) const;

    void Awake() override;
    void LateUpdate() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    hw::Handle<hw::ParticleSystem> particles_;
};

}  // namespace highwire
