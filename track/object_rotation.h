#pragma once
#include "engine/component.h"

namespace highwire {

// Spins its object about its own axes, X then Y then Z, at `speed` degrees per second of scaled time.
class ObjectRotation : public hw::Component {
  public:
    float speed = 0.0f;
    bool x = false;
    bool y = false;
    bool z = false;

    void Update() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
