#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"

namespace hw {

// A perspective camera. The enabled camera with the highest depth draws the frame.
class Camera final : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 backgroundColor{0.45f, 0.7f, 0.95f, 1.0f};
    bool drawSky = true;  // the sky gradient; backgroundColor when off

    /// World to GL eye space: the object's +z is the view direction and its +x the screen's right
    /// (a mirror of GL's handedness, so front faces wind clockwise on screen).
    glm::mat4 ViewMatrix() const;
    /// Perspective projection for a width / height ratio.
    glm::mat4 ProjectionMatrix(float aspect) const;
    void Inspect(Inspector& in) const override;
};

}  // namespace hw
