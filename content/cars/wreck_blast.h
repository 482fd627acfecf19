#pragma once
#include "engine/component.h"

namespace highwire {

// On a wreck: each time the wreck is shown, its pieces' bodies are thrown out from its centre and up,
// spinning, so the car flies apart.
class WreckBlast : public hw::Component {
  public:
    float outwardSpeed = 7.0f;  // m/s
    float upwardSpeed = 6.5f;   // m/s
    float spin = 7.0f;          // rad/s at most, about a random axis

    void OnEnable() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
