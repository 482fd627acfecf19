#include "platform/vehicle/input_settings.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"

namespace highwire {

float InputSettings::TiltSteer(float sidewaysAcceleration) const {
    return std::clamp(sidewaysAcceleration * GyroSensitivity, -1.0f, 1.0f);
}

InputSettings& InputSettings::Of(hw::Engine& engine) {
    if (auto* s = engine.GetService<InputSettings>()) return *s;
    auto settings = std::make_shared<InputSettings>();
    InputSettings& ref = *settings;
    engine.SetService<InputSettings>(std::move(settings));
    return ref;
}

}  // namespace highwire
