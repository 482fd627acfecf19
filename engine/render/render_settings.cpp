/*
 * Keeps one RenderSettings per engine: a lookup registers a default one if absent, then returns
 * it.
 */
#include "engine/render/render_settings.h"

#include "engine/engine.h"

namespace hw {

RenderSettings& RenderSettings::Of(Engine& engine) {
    if (auto* s = engine.GetService<RenderSettings>()) return *s;
    engine.SetService(std::make_shared<RenderSettings>());
    return *engine.GetService<RenderSettings>();
}

}  // namespace hw
