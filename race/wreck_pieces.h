#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// A wreck that frees itself from its car when shown and hides itself 5 s later.
class CarExplosion : public hw::Component {
  public:
    static constexpr float HideDelay = 5.0f;

    void OnEnable() override;
    void waitforoff();
    void Inspect(hw::Inspector&) const override {}
};

// A wreck that frees itself from its car when shown, and stays.
class _DestroyCarExplosion : public hw::Component {
  public:
    void OnEnable() override;
    void Inspect(hw::Inspector&) const override {}
};

// A piece of a wreck: put back where it first woke 6 s after each time it is shown, so the wreck can
// explode again.
class DestroyObj : public hw::Component {
  public:
    static constexpr float ResetDelay = 6.0f;

    glm::vec3 originalPosition{0.0f};  // world space, noted when it first wakes
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Awake() override;
    void OnEnable() override;
    void resetTransform();
    void Inspect(hw::Inspector& in) const override;
};

// A car of the finish scenery: hit by a hazard, it is replaced by its wreck.
class EndingcarDestroy : public hw::Component {
  public:
    hw::Handle<hw::GameObject> DestroyCar;  // its wreck, inactive

    void OnCollisionEnter(const hw::Collision& collision) override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
