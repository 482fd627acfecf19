#include "engine/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/inspector.h"

namespace hw {

glm::mat4 Camera::ViewMatrix() const {
    // The world is left-handed like the game's rules (x right, y up, z forward), so the camera's
    // right stays on the screen's right; the view flips z into GL's right-handed eye space.
    const Transform& t = transform();
    const glm::vec3 eye = t.position(), r = t.right(), u = t.up(), f = t.forward();
    glm::mat4 v(1.0f);
    for (int i = 0; i < 3; ++i) {
        v[i][0] = r[i];
        v[i][1] = u[i];
        v[i][2] = -f[i];
    }
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = glm::dot(f, eye);
    return v;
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
    in("backgroundColor", backgroundColor);
    in("drawSky", drawSky);
}

}  // namespace hw
