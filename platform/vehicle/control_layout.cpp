/*
 * Switches the driving controls between two sides and fits them to the control mode.
 * LeftSideControlBtn and RightSideControlBtn record the side, hide one set, show the other and
 * place the brakes; Update repeats the current side's call when the mode changes. While the
 * "OneTimeTutorial" preference is 0, the left set's brake and handbrake are left as they are.
 * Start links the drag area, whose drags come back through DragAreaMoved and go on to the camera.
 */
#include "platform/vehicle/control_layout.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "platform/vehicle/camera_drag_area.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/steering_wheel.h"

namespace highwire {

namespace {

template <class T>
void SetShown(const hw::Handle<T>& control, bool shown) {
    if (T* c = control.get()) c->gameObject().SetActive(shown);
}

}  // namespace

void UiAnchor::ApplyTo(hw::RectTransform& rect) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = anchoredPosition;
}

// Without a preference store this gives 0, which the callers here read as the guided race still
// running.
int ControlLayout::Pref(const char* key) const {
    auto* prefs = engine().GetService<hw::PrefStore>();
    return prefs ? prefs->GetInt(key) : 0;
}

// Gas and nitro follow the show flag whatever the mode, while steering depends on it: TouchScreen
// gives left and right, SteeringWheel the wheel, and Gyro neither. With keepTutorialPair, brake
// and handbrake keep the state they had, shown or hidden.
void ControlLayout::Show(const ControlSet& set, bool show, bool keepTutorialPair) {
    const highwire::ControlMode mode = InputSettings::Of(engine()).ControlMode;
    const bool buttons = mode == highwire::ControlMode::TouchScreen;
    const bool wheel = mode == highwire::ControlMode::SteeringWheel;
    SetShown(set.gas, show);
    SetShown(set.nitro, show);
    SetShown(set.left, show && buttons);
    SetShown(set.right, show && buttons);
    SetShown(set.steeringWheel, show && wheel);
    if (!keepTutorialPair) {
        SetShown(set.brake, show);
        SetShown(set.handbrake, show);
    }
}

void ControlLayout::LeftSideControlBtn() {
    // During the guided first race the left-hand brake and handbrake belong to the prompts.
    const bool tutorial = Pref("OneTimeTutorial") == 0;
    leftActive_ = true;
    Show(rightSet, false, false);
    Show(leftSet, true, tutorial);
    // Needs leftActive_ to be set already, since it picks the brake's side from it.
    ApplyBrakeAnchors();
    applied_ = true;
}

void ControlLayout::RightSideControlBtn() {
    const bool tutorial = Pref("OneTimeTutorial") == 0;
    leftActive_ = false;
    // The tutorial flag goes with the left set here too, so hiding that set leaves its brake pair
    // untouched.
    Show(leftSet, false, tutorial);
    Show(rightSet, true, false);
    ApplyBrakeAnchors();
    applied_ = true;
}

void ControlLayout::ApplyBrakeAnchors() {
    const highwire::ControlMode mode = InputSettings::Of(engine()).ControlMode;
    // The side of the set in force, not the saved choice: a guided race keeps the left-hand set
    // whatever "FlipControl" holds, and its brake must not land on its steering.
    const bool flip = !leftActive_;
    const bool gyro = mode == highwire::ControlMode::Gyro;
    // With the left set in force flip is false, so Gyro picks gyroBrakeRightAnchor and the other
    // modes brakeRightAnchor.
    const UiAnchor& anchor = gyro ? (flip ? gyroBrakeLeftAnchor : gyroBrakeRightAnchor)
                                  : (flip ? brakeLeftAnchor : brakeRightAnchor);
    for (const ControlSet* set : {&leftSet, &rightSet})
        if (ControlButton* brake = set->brake.get())
            if (auto* rect = brake->GetComponent<hw::RectTransform>()) anchor.ApplyTo(*rect);
    // Update compares the current mode with this one, so storing it ends the re-layout after one
    // pass.
    appliedMode_ = mode;
}

void ControlLayout::DragAreaMoved(const glm::vec2& delta) {
    // The vertical part is negated: a drag of (10, 20) at 0.3 turns the camera by 3° of yaw and
    // -6° of pitch.
    if (ChaseCamera* cam = camera.get()) cam->Orbit(glm::vec2(delta.x, -delta.y) * dragDegreesPerUnit);
    if (Pref("OneTimeTutorial") == 0 && onTutorialDrag) onTutorialDrag();
}

void ControlLayout::Awake() {
    engine().SetInstance<ControlLayout>(this);
}

void ControlLayout::Start() {
    if (hw::GameObject* area = dragArea.get()) {
        auto* handler = area->GetComponent<CameraDragArea>();
        // A handler already on the area is reused and pointed at this layout, so a drag isn't
        // forwarded by a second one.
        if (!handler) handler = &area->AddComponent<CameraDragArea>();
        handler->layout = this;
    }
}

// Until one of the side methods has run, a mode change is ignored, so this doesn't bring up
// controls before a side is chosen.
void ControlLayout::Update() {
    // A mode chosen in the settings panel takes effect on the shown controls.
    if (!applied_ || InputSettings::Of(engine()).ControlMode == appliedMode_) return;
    if (leftActive_)
        LeftSideControlBtn();
    else
        RightSideControlBtn();
}

namespace {

nlohmann::json SetJson(const ControlSet& set) {
    using hw::Inspector;
    return {{"gas", Inspector::ToJson(set.gas)},
            {"brake", Inspector::ToJson(set.brake)},
            {"left", Inspector::ToJson(set.left)},
            {"right", Inspector::ToJson(set.right)},
            {"steeringWheel", Inspector::ToJson(set.steeringWheel)},
            {"handbrake", Inspector::ToJson(set.handbrake)},
            {"nitro", Inspector::ToJson(set.nitro)}};
}

nlohmann::json AnchorJson(const UiAnchor& a) {
    using hw::Inspector;
    return {{"anchorMin", Inspector::ToJson(a.anchorMin)},
            {"anchorMax", Inspector::ToJson(a.anchorMax)},
            {"pivot", Inspector::ToJson(a.pivot)},
            {"anchoredPosition", Inspector::ToJson(a.anchoredPosition)}};
}

}  // namespace

void ControlLayout::Inspect(hw::Inspector& in) const {
    in("leftSideActive", leftActive_);
    in("dragArea", dragArea);
    in("camera", camera);
    in("dragDegreesPerUnit", dragDegreesPerUnit);
    in("leftSet", SetJson(leftSet));
    in("rightSet", SetJson(rightSet));
    in("brakeRightAnchor", AnchorJson(brakeRightAnchor));
    in("brakeLeftAnchor", AnchorJson(brakeLeftAnchor));
    in("gyroBrakeRightAnchor", AnchorJson(gyroBrakeRightAnchor));
    in("gyroBrakeLeftAnchor", AnchorJson(gyroBrakeLeftAnchor));
}

}  // namespace highwire
