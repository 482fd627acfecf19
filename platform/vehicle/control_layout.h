#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "platform/vehicle/input_settings.h"

namespace hw {
class RectTransform;
}

namespace highwire {

class ControlButton;
class SteeringWheel;
class ChaseCamera;

// The seven driving controls of one side of the screen.
struct ControlSet {
    hw::Handle<ControlButton> gas;
    hw::Handle<ControlButton> brake;
    hw::Handle<ControlButton> left;
    hw::Handle<ControlButton> right;
    hw::Handle<SteeringWheel> steeringWheel;
    hw::Handle<ControlButton> handbrake;
    hw::Handle<ControlButton> nitro;
};

// Where a control sits on the screen.
struct UiAnchor {
    glm::vec2 anchorMin{1.0f, 0.0f};
    glm::vec2 anchorMax{1.0f, 0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    void ApplyTo(hw::RectTransform& rect) const;
};

// The on-screen controls: a left-hand and a right-hand set, one of which drives the car. Which steering
// controls a shown set offers follows the control mode (buttons, the wheel, or none for tilt). The drag
// area orbits the chase camera.
class ControlLayout : public hw::Component {
  public:
    ControlSet leftSet;
    ControlSet rightSet;
    UiAnchor brakeRightAnchor;                                                         // left-hand set
    UiAnchor brakeLeftAnchor{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};  // right-hand set
    UiAnchor gyroBrakeRightAnchor;  // the same in the Gyro mode
    UiAnchor gyroBrakeLeftAnchor{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
    hw::Handle<hw::GameObject> dragArea;
    hw::Handle<ChaseCamera> camera;
    float dragDegreesPerUnit = 0.3f;  // camera orbit per canvas unit dragged
    /// Called on a drag of the drag area while the guided first race runs (the race's sliderOff).
    std::function<void()> onTutorialDrag;

    void LeftSideControlBtn();
    void RightSideControlBtn();
    bool leftSideActive() const { return leftActive_; }
    /// The set that drives the car.
    const ControlSet& activeSet() const { return leftActive_ ? leftSet : rightSet; }
    /// Places both brakes by the set in force and the control mode.
    void ApplyBrakeAnchors();
    /// A drag on the drag area, in canvas units.
    void DragAreaMoved(const glm::vec2& delta);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    int Pref(const char* key) const;
    void Show(const ControlSet& set, bool show, bool keepTutorialPair);
    bool leftActive_ = true;
    bool applied_ = false;
    highwire::ControlMode appliedMode_ = highwire::ControlMode::TouchScreen;
};

}  // namespace highwire
