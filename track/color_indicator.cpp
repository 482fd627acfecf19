#include "track/color_indicator.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"

namespace highwire {

void ColorIndicator::IndicatorRedSignal() {
    SetColor(Red);
}
void ColorIndicator::IndicatorGreenSignal() {
    SetColor(White);
}

void ColorIndicator::SetColor(const glm::vec4& color) {
    auto* renderer = GetComponent<hw::MeshRenderer>();
    if (!renderer || !renderer->material) {
        hw::LogWarning("ColorIndicator on " + gameObject().Path() + " has no renderer with a material");
        return;
    }
    // Materials are shared between renderers; the light takes its own copy so that one signal does not
    // recolour every light built from the same material.
    if (renderer->material != own_) {
        own_ = std::make_shared<hw::Material>(*renderer->material);
        renderer->material = own_;
    }
    own_->color = color;
}

}  // namespace highwire
