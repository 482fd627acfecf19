#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ui/pointer.h"

namespace highwire {

// The on-screen steering wheel: turned by dragging around its centre, springs back when let go.
// `Value` is the steering it gives, -1 (left) .. 1 (right).
class SteeringWheel : public hw::Component, public hw::PointerHandler {
  public:
    float maxAngle = 200.0f;     // degrees of wheel turn for full lock
    float returnSpeed = 600.0f;  // degrees per second back to the centre when released
    float Value() const { return maxAngle > 0 ? angle_ / maxAngle : 0.0f; }
    float angle() const { return angle_; }  // degrees, clockwise positive
    bool held() const { return pointer_.has_value(); }

    void OnPointerDown(const hw::PointerEvent& e) override;
    void OnDrag(const hw::PointerEvent& e) override;
    void OnPointerUp(const hw::PointerEvent& e) override;
    void Update() override;
    void OnDisable() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    glm::vec2 Center() const;
    std::optional<int> pointer_;
    glm::vec2 last_{0.0f};
    float angle_ = 0.0f;
};

}  // namespace highwire
