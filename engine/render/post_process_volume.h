#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"

namespace hw {

// Switches the post-processing pass on while its object is active (and the quality level allows
// it): a light bloom of bright pixels and a colour grade.
class PostProcessVolume : public Component {
  public:
    float bloomThreshold = 0.8f;  // brightness above which pixels glow
    float bloomIntensity = 0.6f;
    float exposure = 1.05f;
    float contrast = 1.08f;
    float saturation = 1.12f;
    glm::vec3 colorFilter{1.0f, 0.99f, 0.96f};
    float vignette = 0.18f;
    void Inspect(Inspector& in) const override;
};

}  // namespace hw
