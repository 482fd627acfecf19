#pragma once
#include <array>

#include "engine/component.h"
#include "engine/handle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace hw {
class Input;
}

namespace highwire {

class ControlLayout;
struct ControlSet;
class InputSettings;

// Feeds the player's car from every source at once: the driving set of the on-screen controls, tilt
// (in the Gyro mode), the on-screen wheel (in the SteeringWheel mode), keyboard and gamepad.
class PlayerCarInput : public hw::Component {
  public:
    /// The layout to read; when empty, the scene's ControlLayout instance.
    hw::Handle<ControlLayout> layout;
    float stickDeadZone = 0.15f;

    /// The input all sources give together (read by Update, public for tests and the autopilot).
    static VehicleInput Gather(const ControlLayout* layout, const InputSettings& settings,
                               const hw::Input* input, float deadZone);

    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    void PressControlsByKeys(const ControlLayout* layout, const hw::Input* input);
    std::array<bool, 6> keysHeld_{};  // gas, brake, left, right, handbrake, nitro
    const ControlSet* keysSet_ = nullptr;
};

}  // namespace highwire
