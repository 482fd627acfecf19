#pragma once
#include <glm/glm.hpp>

namespace hw {
class Engine;
class PrefStore;
}  // namespace hw

namespace highwire {

enum class ControlMode { TouchScreen, Gyro, SteeringWheel };

// How the player steers, one for the whole game (an engine service). The mode is not saved: every
// launch starts with touch buttons.
class InputSettings {
  public:
    highwire::ControlMode ControlMode = highwire::ControlMode::TouchScreen;
    float GyroSensitivity = 1.0f;

    /// Store keys of the tilt calibration: whether the player calibrated (int) and the device's
    /// sideways lean then, the one that drives straight (float, radians).
    static constexpr const char* TiltCalibratedKey = "TiltCalibrated";
    static constexpr const char* TiltNeutralKey = "TiltNeutral";
    /// Around the calibrated lean, tilt steers nothing: a hand is never quite still.
    static constexpr float TiltDeadZone = 0.035f;  // radians, about 2 degrees
    bool TiltCalibrated = false;
    float TiltNeutral = 0.0f;

    /// Tilt steering: the device's sideways acceleration (in g) times the sensitivity, clamped.
    float TiltSteer(float sidewaysAcceleration) const;
    /// Tilt steering from the device's acceleration. Uncalibrated it is the rule above; calibrated,
    /// the sideways acceleration is the one the device would feel leaned from its neutral lean,
    /// less the dead zone, and the sensitivity applies on top.
    float TiltSteer(const glm::vec3& acceleration) const;
    /// The device's sideways lean in radians from its acceleration: 0 upright, positive to the right.
    static float TiltAngle(const glm::vec3& acceleration);
    /// The device's lean now becomes straight ahead.
    void CalibrateTilt(const glm::vec3& acceleration);

    /// The game's instance, created on first use with the calibration the store holds.
    static InputSettings& Of(hw::Engine& engine);
    void LoadCalibration(const hw::PrefStore& store);
};

}  // namespace highwire
