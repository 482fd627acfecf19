/*
 * Guards which quality level is current and creates the engine's settings when they are first
 * asked for.
 */
#include "engine/render/quality_settings.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace hw {

void QualitySettings::SetQualityLevel(int level) {
    // current() indexes Levels with level_ unchecked, so 3 or -1 must be stopped here.
    if (level < 0 || level >= LevelCount) {
        LogWarning("Render quality level " + std::to_string(level) + " does not exist; kept " +
                   std::to_string(level_));
        return;
    }
    level_ = level;
}

QualitySettings& QualitySettings::Of(Engine& engine) {
    if (auto* s = engine.GetService<QualitySettings>()) return *s;
    engine.SetService(std::make_shared<QualitySettings>());
    return *engine.GetService<QualitySettings>();
}

}  // namespace hw
