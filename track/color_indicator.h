#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/render/material.h"

namespace highwire {

// A signal light that scene events turn red or white.
class ColorIndicator : public hw::Component {
  public:
    static constexpr glm::vec4 Red{1, 0, 0, 1};
    static constexpr glm::vec4 White{1, 1, 1, 1};

    void IndicatorRedSignal();
    /// Despite the name, the light turns white.
    void IndicatorGreenSignal();

  private:
    void SetColor(const glm::vec4& color);
    hw::MaterialPtr own_;  // this light's copy of the renderer's material
};

}  // namespace highwire
