#pragma once

namespace hw {
class Engine;
}

namespace highwire {

enum class ControlMode { TouchScreen, Gyro, SteeringWheel };

// How the player steers, one for the whole game (an engine service). The mode is not saved: every
// launch starts with touch buttons.
class InputSettings {
  public:
    highwire::ControlMode ControlMode = highwire::ControlMode::TouchScreen;
    float GyroSensitivity = 1.0f;

    /// Tilt steering: the device's sideways acceleration (in g) times the sensitivity, clamped.
    float TiltSteer(float sidewaysAcceleration) const;

    /// The game's instance, created on first use.
    static InputSettings& Of(hw::Engine& engine);
};

}  // namespace highwire
