/*
 * Eases an orbit speed `x` towards a target set by one finger or by the automatic orbit, then
 * turns the camera about the vehicle by that many degrees each frame.
 */
#include "track/camera_rotate.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/inspector.h"

namespace highwire {

void CameraRotate::Update() {
    // At 60 frames per second this closes 5% of the gap per frame; the cap stops a frame longer
    // than 1/3 s from overshooting the target.
    const float f = std::min(1.0f, 3.0f * engine().time.deltaTime);
    const auto* input = engine().GetService<hw::Input>();
    // A single finger held still leaves `x` unchanged, so the orbit carries on at its last speed.
    if (input && input->touchCount() == 1) {
        const hw::Touch& touch = input->touches().front();
        if (touch.phase == hw::TouchPhase::Moved) {
            const float t = std::clamp(touch.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed;
            x += (t - x) * f;
        }
    } else if (IsRotate) {
        x += (simplerotate * 0.02f - x) * f;
    }
    auto* pivotObject = vehicleRoot.get();
    if (!pivotObject) return;
    // About the world's vertical axis through the pivot: positive turns the view's forward towards its right.
    const glm::vec3 pivot = pivotObject->transform().position();
    const glm::quat turn = glm::angleAxis(glm::radians(x), glm::vec3(0, 1, 0));
    auto& t = transform();
    // Turning offset and rotation alike keeps the distance and the vehicle's place in the view.
    t.SetPosition(pivot + turn * (t.position() - pivot));
    t.SetRotation(glm::normalize(turn * t.rotation()));
}

void CameraRotate::Inspect(hw::Inspector& in) const {
    in("cameraRotateSpeed", cameraRotateSpeed);
    in("simplerotate", simplerotate);
    in("vehicleRoot", vehicleRoot);
    in("IsRotate", IsRotate);
    in("x", x);
}

}  // namespace highwire
