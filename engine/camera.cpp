#include "engine/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/inspector.h"

namespace hw {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClipPlane, 0.01f);
    const float farPlane = std::max(farClipPlane, nearPlane + 0.01f);
    return glm::perspective(glm::radians(fieldOfView), std::max(aspect, 1e-3f), nearPlane, farPlane);
}

void Camera::Inspect(Inspector& in) const {
    in("fieldOfView", fieldOfView);
    in("nearClipPlane", nearClipPlane);
    in("farClipPlane", farClipPlane);
    in("depth", depth);
}

}  // namespace hw
