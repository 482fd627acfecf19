#include "platform/vehicle/player_car_input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/input_settings.h"
#include "platform/vehicle/steering_wheel.h"

namespace highwire {

namespace {

float Held(const hw::Handle<ControlButton>& b) {
    const ControlButton* button = b.get();
    return button && button->Pressed && button->gameObject().activeInHierarchy() ? 1.0f : 0.0f;
}

float DeadZone(float v, float zone) {
    if (std::abs(v) <= zone) return 0.0f;
    return std::copysign((std::abs(v) - zone) / (1.0f - zone), v);
}

// Keys, pad and tilt drive only while the on-screen controls show: not before GO, not after the finish.
bool ControlsShown(const ControlLayout& layout) {
    const ControlButton* gas = layout.activeSet().gas.get();
    return !gas || gas->gameObject().activeInHierarchy();
}

}  // namespace

VehicleInput PlayerCarInput::Gather(const ControlLayout* layout, const InputSettings& settings,
                                    const hw::Input* input, float deadZone) {
    VehicleInput in;
    float steer = 0.0f;
    if (layout && !ControlsShown(*layout)) input = nullptr;
    if (layout) {
        const ControlSet& set = layout->activeSet();
        in.throttle = Held(set.gas);
        in.brake = Held(set.brake);
        in.handbrake = Held(set.handbrake) > 0.0f;
        in.nitro = Held(set.nitro);
        switch (settings.ControlMode) {
            case ControlMode::TouchScreen:
                steer += Held(set.right) - Held(set.left);
                break;
            case ControlMode::SteeringWheel:
                if (const SteeringWheel* wheel = set.steeringWheel.get()) steer += wheel->Value();
                break;
            case ControlMode::Gyro:
                break;
        }
    }
    if (input) {
        using hw::Key;
        if (settings.ControlMode == ControlMode::Gyro) steer += settings.TiltSteer(input->acceleration.x);
        const bool up = input->GetKey(Key::Up) || input->GetKey(Key::W);
        const bool down = input->GetKey(Key::Down) || input->GetKey(Key::S);
        const bool left = input->GetKey(Key::Left) || input->GetKey(Key::A);
        const bool right = input->GetKey(Key::Right) || input->GetKey(Key::D);
        in.throttle =
            std::max({in.throttle, up ? 1.0f : 0.0f, input->GetAxis(hw::GamepadAxis::TriggerRight)});
        in.brake = std::max({in.brake, down ? 1.0f : 0.0f, input->GetAxis(hw::GamepadAxis::TriggerLeft)});
        steer += (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
        steer += DeadZone(input->GetAxis(hw::GamepadAxis::LeftX), deadZone);
        in.handbrake = in.handbrake || input->GetKey(Key::Space) || input->GetButton(hw::GamepadButton::B);
        const bool nitro = input->GetKey(Key::LeftShift) || input->GetButton(hw::GamepadButton::A) ||
                           input->GetButton(hw::GamepadButton::RightShoulder);
        in.nitro = std::max(in.nitro, nitro ? 1.0f : 0.0f);
    }
    in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(steer, -1.0f, 1.0f);
    return in;
}

void PlayerCarInput::Update() {
    auto* car = GetComponent<VehicleController>();
    if (!car) return;
    const ControlLayout* l = layout.get();
    if (!l) l = engine().GetInstance<ControlLayout>();
    car->input = Gather(l, InputSettings::Of(engine()), engine().GetService<hw::Input>(), stickDeadZone);
}

void PlayerCarInput::Inspect(hw::Inspector& in) const {
    in("layout", layout);
    in("stickDeadZone", stickDeadZone);
}

}  // namespace highwire
