#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// On a moving platform with a trigger over its deck: carries the player's car along while it is on the
// deck. Each physics step the car is put back at the offset it had from the platform at the latest
// stay report, measured against where the platform is now, so the car keeps its own driving and is in
// addition shifted by the platform's movement. The car's rotation is not touched.
class PlateformAttach : public hw::Component {
  public:
    hw::Handle<hw::GameObject> playercar;  // root of the player's car that entered last
    hw::Handle<hw::GameObject> target;     // the car being carried; empty while none is on the deck
    glm::vec3 offset{0.0f};                // car position minus platform position at the latest report

    void FixedUpdate() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerStay(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
