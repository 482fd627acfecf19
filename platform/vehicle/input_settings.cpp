/*
 * Turns the device's acceleration into a steering value from -1 to 1 and keeps the calibration
 * behind it. The vector form of TiltSteer measures the lean against the stored neutral, then hands
 * a sideways acceleration to the float form, which applies the sensitivity and the clamp. Of
 * creates the shared instance and loads the calibration once, at that moment.
 */
#include "platform/vehicle/input_settings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/engine.h"
#include "engine/pref_store.h"

namespace highwire {

float InputSettings::TiltSteer(float sidewaysAcceleration) const {
    return std::clamp(sidewaysAcceleration * GyroSensitivity, -1.0f, 1.0f);
}

float InputSettings::TiltAngle(const glm::vec3& a) {
    // Gravity pulls along -y on a device held upright; leaning it turns gravity toward +x.
    return std::atan2(a.x, -a.y);
}

float InputSettings::TiltSteer(const glm::vec3& a) const {
    if (!TiltCalibrated) return TiltSteer(a.x);
    float lean = TiltAngle(a) - TiltNeutral;
    constexpr float Pi = std::numbers::pi_v<float>;
    // Both angles lie within -pi..pi, so their difference can pass half a turn: 3.0 less -3.0 is
    // 6.0, which wraps to about -0.28.
    if (lean > Pi) lean -= 2 * Pi;
    if (lean < -Pi) lean += 2 * Pi;
    if (std::abs(lean) <= TiltDeadZone) return 0.0f;
    // Taking the zone off lets steering grow from zero at its edge instead of jumping: a lean of
    // 0.1 counts as 0.065.
    lean = std::copysign(std::abs(lean) - TiltDeadZone, lean);
    // The part of gravity in the screen's plane, turned by the lean from neutral.
    return TiltSteer(std::hypot(a.x, a.y) * std::sin(lean));
}

void InputSettings::CalibrateTilt(const glm::vec3& acceleration) {
    TiltNeutral = TiltAngle(acceleration);
    TiltCalibrated = true;
}

void InputSettings::LoadCalibration(const hw::PrefStore& store) {
    TiltCalibrated = store.GetInt(TiltCalibratedKey) != 0;
    const float neutral = store.GetFloat(TiltNeutralKey);
    // A NaN would otherwise reach the steering, and the single wrap in TiltSteer is enough only
    // while the neutral stays within half a turn.
    TiltNeutral = std::isfinite(neutral)
                      ? std::clamp(neutral, -std::numbers::pi_v<float>, std::numbers::pi_v<float>)
                      : 0.0f;
}

InputSettings& InputSettings::Of(hw::Engine& engine) {
    if (auto* s = engine.GetService<InputSettings>()) return *s;
    auto settings = std::make_shared<InputSettings>();
    if (const auto* store = engine.GetService<hw::PrefStore>()) settings->LoadCalibration(*store);
    InputSettings& ref = *settings;
    engine.SetService<InputSettings>(std::move(settings));
    return ref;
}

}  // namespace highwire
