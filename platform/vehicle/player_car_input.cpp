/*
 * Merges the on-screen controls, tilt, keys and gamepad into one VehicleInput and hands it to the
 * car every frame. Update first calls PressControlsByKeys, which turns changes in the held keys
 * into pointer events on the on-screen buttons. Gather then reads those buttons and the devices
 * themselves. A key may therefore count twice, once through its button and once directly, which
 * the maximum on the pedals and the clamp on steering absorb.
 */
#include "platform/vehicle/player_car_input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/input_settings.h"
#include "platform/vehicle/steering_wheel.h"

namespace highwire {

namespace {

// A missing button, or one hidden itself or through a parent, counts as released even if its
// Pressed flag is still set.
float Held(const hw::Handle<ControlButton>& b) {
    const ControlButton* button = b.get();
    return button && button->Pressed && button->gameObject().activeInHierarchy() ? 1.0f : 0.0f;
}

// What lies beyond the zone is stretched back to the full range, so the output starts at 0 on the
// edge and still reaches 1: with a zone of 0.15, an input of 0.575 gives 0.5.
float DeadZone(float v, float zone) {
    if (std::abs(v) <= zone) return 0.0f;
    return std::copysign((std::abs(v) - zone) / (1.0f - zone), v);
}

// Keys, pad and tilt drive only while the on-screen controls show: not before GO, not after the finish.
bool ControlsShown(const ControlLayout& layout) {
    const ControlButton* gas = layout.activeSet().gas.get();
    // The gas button speaks for the whole set; a set without one counts as shown, so the devices
    // still drive.
    return !gas || gas->gameObject().activeInHierarchy();
}

// The keys and pad buttons that stand for each on-screen control.
struct HeldKeys {
    bool gas, brake, left, right, handbrake, nitro;
};

// Triggers and stick count as held past half their travel, because a button press is on or off.
// Gather reads the same axes at their full range.
HeldKeys KeysHeld(const hw::Input& input) {
    using hw::Key;
    HeldKeys k;
    k.gas =
        input.GetKey(Key::Up) || input.GetKey(Key::W) || input.GetAxis(hw::GamepadAxis::TriggerRight) > 0.5f;
    k.brake =
        input.GetKey(Key::Down) || input.GetKey(Key::S) || input.GetAxis(hw::GamepadAxis::TriggerLeft) > 0.5f;
    k.left = input.GetKey(Key::Left) || input.GetKey(Key::A) || input.GetAxis(hw::GamepadAxis::LeftX) < -0.5f;
    k.right =
        input.GetKey(Key::Right) || input.GetKey(Key::D) || input.GetAxis(hw::GamepadAxis::LeftX) > 0.5f;
    k.handbrake = input.GetKey(Key::Space) || input.GetButton(hw::GamepadButton::B);
    k.nitro = input.GetKey(Key::LeftShift) || input.GetButton(hw::GamepadButton::A) ||
              input.GetButton(hw::GamepadButton::RightShoulder);
    return k;
}

// Key presses reach the controls from a pointer of their own, so they never take or end a finger's.
constexpr int KeyPointer = 9003;

}  // namespace

// Compares the held keys with those of the previous call and sends an event only on a change, so
// holding a key does not press its button again every frame.
void PlayerCarInput::PressControlsByKeys(const ControlLayout* layout, const hw::Input* input) {
    const ControlSet* set = layout ? &layout->activeSet() : nullptr;
    if (set != keysSet_) keysHeld_ = {};  // a switched side starts with nothing held by keys
    keysSet_ = set;
    if (!set) return;
    HeldKeys k{};
    // With no input or hidden controls everything counts as released, so a key still down when the
    // controls return presses its button afresh.
    if (input && ControlsShown(*layout)) k = KeysHeld(*input);
    // The order must match keysHeld_, whose flags are looked up by the same index.
    const std::pair<const hw::Handle<ControlButton>*, bool> controls[] = {
        {&set->gas, k.gas},     {&set->brake, k.brake},         {&set->left, k.left},
        {&set->right, k.right}, {&set->handbrake, k.handbrake}, {&set->nitro, k.nitro}};
    for (size_t i = 0; i < std::size(controls); ++i) {
        const bool held = controls[i].second;
        if (held == keysHeld_[i]) continue;
        keysHeld_[i] = held;
        ControlButton* button = controls[i].first->get();
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        hw::PointerEvent e;
        e.pointerId = KeyPointer;
        if (held)
            button->OnPointerDown(e);
        else
            button->OnPointerUp(e);
    }
}

// Keeps no state of its own, so the result depends only on the arguments and what they currently
// report. Either pointer may be null, and that source then adds nothing.
VehicleInput PlayerCarInput::Gather(const ControlLayout* layout, const InputSettings& settings,
                                    const hw::Input* input, float deadZone) {
    VehicleInput in;
    float steer = 0.0f;
    // Only a layout with hidden controls cuts the devices off; with no layout at all they still
    // drive.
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
            // Tilt is read from the device, so it is added below, where the input is known to be
            // present.
            case ControlMode::Gyro:
                break;
        }
    }
    if (input) {
        using hw::Key;
        if (settings.ControlMode == ControlMode::Gyro) steer += settings.TiltSteer(input->acceleration);
        const bool up = input->GetKey(Key::Up) || input->GetKey(Key::W);
        const bool down = input->GetKey(Key::Down) || input->GetKey(Key::S);
        const bool left = input->GetKey(Key::Left) || input->GetKey(Key::A);
        const bool right = input->GetKey(Key::Right) || input->GetKey(Key::D);
        // The strongest source wins rather than the sum: a trigger at 0.5 with W held gives 1.
        in.throttle =
            std::max({in.throttle, up ? 1.0f : 0.0f, input->GetAxis(hw::GamepadAxis::TriggerRight)});
        in.brake = std::max({in.brake, down ? 1.0f : 0.0f, input->GetAxis(hw::GamepadAxis::TriggerLeft)});
        // Steering sources add up, so opposite ones cancel: D with the stick fully left gives 0.
        // Two that agree can reach 2, which the clamp at the end cuts to 1.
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
    // Keys press the drawn controls too, so whatever a control's press does (the brake light, the
    // nitro helper, the guided prompts) a key does as well.
    PressControlsByKeys(l, engine().GetService<hw::Input>());
    // Must follow the key presses above, so that the buttons they changed count in this same
    // frame. The whole struct is replaced, so values written to the car's input earlier do not
    // carry over.
    car->input = Gather(l, InputSettings::Of(engine()), engine().GetService<hw::Input>(), stickDeadZone);
}

void PlayerCarInput::Inspect(hw::Inspector& in) const {
    in("layout", layout);
    in("stickDeadZone", stickDeadZone);
}

}  // namespace highwire
