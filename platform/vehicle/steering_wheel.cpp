/*
 * Adds up pointer drags around the wheel's centre into a clamped angle, which Value scales to
 * steering. A press claims the wheel for one pointer id, and drags or releases from other ids are
 * ignored. While nobody holds it, Update runs the angle back to zero; it turns the image whether
 * held or not.
 */
#include "platform/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace highwire {

glm::vec2 SteeringWheel::Center() const {
    if (auto* rt = GetComponent<hw::RectTransform>()) return rt->WorldRect().center();
    return {0.0f, 0.0f};
}

void SteeringWheel::OnPointerDown(const hw::PointerEvent& e) {
    if (!isActiveAndEnabled() || !hw::GroupsInteractable(gameObject())) return;
    pointer_ = e.pointerId;
    // Drags are measured from here, so grabbing the rim at any point does not make the wheel jump.
    last_ = e.position;
}

void SteeringWheel::OnDrag(const hw::PointerEvent& e) {
    if (!pointer_ || *pointer_ != e.pointerId) return;
    const glm::vec2 c = Center();
    const glm::vec2 a = last_ - c, b = e.position - c;
    // Stored before the early return, so a drag across the centre resumes from the newest
    // position.
    last_ = e.position;
    // This close to the centre, a tiny movement would swing the direction wildly.
    if (glm::length(a) < 1.0f || glm::length(b) < 1.0f) return;
    // Canvas y points up, so a clockwise turn has a negative cross product.
    const float turn = std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
    // Summing small turns lets the wheel go past half a circle, which the pointer's direction
    // alone could not show. A quarter turn clockwise from rest gives 90, a Value of 0.45 at the
    // default maxAngle.
    angle_ = std::clamp(angle_ - glm::degrees(turn), -maxAngle, maxAngle);
}

void SteeringWheel::OnPointerUp(const hw::PointerEvent& e) {
    if (pointer_ && *pointer_ == e.pointerId) pointer_.reset();
}

void SteeringWheel::Update() {
    if (!pointer_) {
        const float step = returnSpeed * engine().time.unscaledDeltaTime;
        // The last step lands exactly on 0 instead of overshooting: at 600 degrees a second and
        // 0.02 s a step is 12, so 30 goes to 18, 6, 0.
        angle_ = std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    }
    // The wheel image turns with the angle.
    transform().localRotation = glm::angleAxis(glm::radians(-angle_), glm::vec3(0, 0, 1));
}

void SteeringWheel::OnDisable() {
    // Disabled in the middle of a drag, the wheel would otherwise come back still held and turned.
    pointer_.reset();
    angle_ = 0.0f;
}

void SteeringWheel::Inspect(hw::Inspector& in) const {
    in("maxAngle", maxAngle);
    in("returnSpeed", returnSpeed);
    in("angle", angle_);
    in("Value", Value());
}

}  // namespace highwire
