#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"

namespace hw {

enum class LightShadows { None, Hard, Soft };

// A directional light shining along its object's forward axis. The brightest enabled one lights
// the scene and casts the shadows.
class Light : public Component {
  public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;  // 1: shadowed surfaces get ambient light only
    float shadowDistance = 90.0f;  // metres around the camera covered by the shadow map

    glm::vec3 direction() const;
    void Inspect(Inspector& in) const override;
};

}  // namespace hw
