#include <string>

#include "content/driving_controls.h"
#include "content/race_screen.h"
#include "content/ui_factory.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/steering_wheel.h"
#include "race/nos_helper.h"
#include "race/ui_manager.h"

namespace highwire {

using namespace ui_factory;

namespace {

// A place at a bottom corner: x measured inwards from that side.
Rect Corner(bool left, glm::vec2 offset, glm::vec2 size) {
    const glm::vec2 anchor{left ? 0.0f : 1.0f, 0.0f};
    return Rect{anchor, anchor, {0.5f, 0.5f}, {left ? offset.x : -offset.x, offset.y}, size};
}

// A driving control: a translucent pad with a highlight ring as child 0 (what the guided prompts
// switch off while the control is not yet theirs) and its icon, which always shows.
ControlButton& Control(hw::GameObject& parent, const std::string& name, const Rect& rect,
                       const std::string& icon, hw::Color pad, const std::string& label = {}) {
    auto& o = MakeImage(parent, name, rect, pad, "circle");
    auto& ring = MakeImage(o, "Highlight", Rect::Fill(-4), Rgb(255, 255, 255, 0.55f), "ring");
    ring.GetComponent<hw::Image>()->raycastTarget = false;
    if (!icon.empty()) {
        auto& mark = MakeImage(o, "Icon", Rect::Fill(rect.size.y * 0.2f), Rgb(255, 255, 255, 0.95f), icon);
        mark.GetComponent<hw::Image>()->raycastTarget = false;
    }
    if (!label.empty()) MakeText(o, "Label", Rect::Fill(4), label, 26);
    return o.AddComponent<ControlButton>();
}

hw::Image& Gauge(hw::GameObject& nitro, bool besideLeft) {
    auto& back =
        MakeImage(nitro, "Gauge",
                  Rect::At({besideLeft ? 0.0f : 1.0f, 0.5f}, {besideLeft ? -22.0f : 22.0f, 0}, {18, 120}),
                  Rgb(20, 24, 40, 0.8f), "pill");
    back.GetComponent<hw::Image>()->raycastTarget = false;
    auto& fill = MakeImage(back, "Fill", Rect::Fill(3), Rgb(80, 200, 255), "pill");
    auto* image = fill.GetComponent<hw::Image>();
    image->type = hw::Image::Type::Filled;
    image->fillMethod = hw::Image::FillMethod::Vertical;
    image->fillAmount = 1.0f;
    image->raycastTarget = false;
    return *image;
}

// One set of the seven controls. The left-hand set steers with the left thumb and drives with the
// right; the right-hand set is its mirror.
ControlSet BuildSet(const DrivingControlHooks& hooks, const hw::Handle<ChaseCamera>& chase,
                    hw::GameObject& panel, bool leftHand, hw::Image*& gauge) {
    auto& group = MakeGroup(panel, leftHand ? "LeftHandControls" : "RightHandControls", Rect::Fill());
    const bool steerSide = leftHand;  // true: steering at the left edge
    const hw::Color pad = Rgb(20, 24, 40, 0.45f);
    ControlSet set;
    auto& gas =
        Control(group, "Gas", Corner(!steerSide, {105, 140}, {150, 200}), "gas", Rgb(40, 170, 80, 0.55f));
    auto& brake =
        Control(group, "Brake", Corner(!steerSide, {280, 105}, {140, 140}), "brake", Rgb(200, 50, 50, 0.5f));
    auto& handbrake = Control(group, "Handbrake", Corner(!steerSide, {280, 262}, {124, 84}), "", pad, "HAND");
    // The left arrow stays left of the right one on either edge.
    auto& left = Control(group, "Left", Corner(steerSide, {steerSide ? 95.0f : 265.0f, 115}, {150, 150}),
                         "arrow_left", pad);
    auto& right = Control(group, "Right", Corner(steerSide, {steerSide ? 265.0f : 95.0f, 115}, {150, 150}),
                          "arrow_right", pad);
    auto& nitro = Control(group, "Nitro", Corner(!steerSide, {105, 340}, {130, 130}), "nitro",
                          Rgb(40, 120, 230, 0.55f));
    auto& wheelObject = MakeImage(group, "SteeringWheel", Corner(steerSide, {180, 175}, {270, 270}),
                                  Rgb(255, 255, 255, 0.7f), "steering");
    auto& wheel = wheelObject.AddComponent<SteeringWheel>();
    gauge = &Gauge(nitro.gameObject(), !steerSide);

    set.gas = &gas;
    set.brake = &brake;
    set.handbrake = &handbrake;
    set.left = &left;
    set.right = &right;
    set.nitro = &nitro;
    set.steeringWheel = &wheel;

    if (hooks.gasDown) gas.onDown.AddListener(hooks.gasDown);
    if (hooks.brakeDown) brake.onDown.AddListener(hooks.brakeDown);
    if (hooks.brakeUp) brake.onUp.AddListener(hooks.brakeUp);
    auto& helper = nitro.gameObject().AddComponent<NosHelper>();
    helper.gasbtn = &gas;
    helper.Cam = chase;
    hw::Handle<NosHelper> nos(&helper);
    nitro.onDown.AddListener([nos, after = hooks.nitroDown] {
        if (auto* h = nos.get()) h->NosBtnDown();
        if (after) after();
    });
    nitro.onUp.AddListener([nos] {
        if (auto* h = nos.get()) h->NosBtnUp();
    });
    return set;
}

}  // namespace

ControlLayout& BuildDrivingControls(hw::GameObject& canvas, const hw::Handle<ChaseCamera>& chase,
                                    const DrivingControlHooks& hooks, hw::Image** gauges) {
    auto& panel = MakeGroup(canvas, "ControlsPanel", Rect::Fill());
    // Behind the controls, so that a press on a control is never taken for a drag.
    auto& drag =
        MakeImage(panel, "MobileDrag", Rect{{0.2f, 0.3f}, {0.8f, 0.86f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                  Rgb(255, 255, 255, 0.0f), "");

    auto& layout = panel.AddComponent<ControlLayout>();
    hw::Image* leftGauge = nullptr;
    hw::Image* rightGauge = nullptr;
    layout.leftSet = BuildSet(hooks, chase, panel, true, leftGauge);
    layout.rightSet = BuildSet(hooks, chase, panel, false, rightGauge);
    if (gauges) {
        gauges[0] = leftGauge;
        gauges[1] = rightGauge;
    }
    layout.brakeRightAnchor = {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-280, 105}};
    layout.brakeLeftAnchor = {{0, 0}, {0, 0}, {0.5f, 0.5f}, {280, 105}};
    // Tilt steering frees the steering thumb: the brake moves under it.
    layout.gyroBrakeRightAnchor = {{0, 0}, {0, 0}, {0.5f, 0.5f}, {130, 120}};
    layout.gyroBrakeLeftAnchor = {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-130, 120}};
    layout.dragArea = &drag;
    layout.camera = chase;
    return layout;
}

hw::GameObject& BuildRaceControls(const RaceScreenContext& c, hw::GameObject& canvas) {
    DrivingControlHooks hooks;
    hooks.gasDown = c.Call({&_UIManager::GasBtnDownTutorial});
    hooks.brakeDown = c.Call({&_UIManager::BrakeDown});
    hooks.brakeUp = c.Call({&_UIManager::BrakeUp});
    hooks.nitroDown = c.Call({&_UIManager::NosbtnTorial});
    hw::Image* gauges[2] = {nullptr, nullptr};
    ControlLayout& layout = BuildDrivingControls(canvas, c.world.chase, hooks, gauges);
    hw::GameObject& panel = layout.gameObject();
    // Hidden and untouchable until GO.
    auto& group = panel.AddComponent<hw::CanvasGroup>();
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
    c.ui.ControlsPanel = &group;
    c.ui.MobileDrag = layout.dragArea.get();
    c.ui.LeftSideNos = gauges[0];
    c.ui.RightSideNos = gauges[1];
    layout.onTutorialDrag = c.Call({&_UIManager::sliderOff});
    c.ui.ControlslLR = &layout;

    // The guided prompts see the left-hand set: gas, brake, handbrake, left, right, nitro.
    const ControlSet& s = layout.leftSet;
    c.ui.TutorialButtons = {&s.gas->gameObject(),  &s.brake->gameObject(), &s.handbrake->gameObject(),
                            &s.left->gameObject(), &s.right->gameObject(), &s.nitro->gameObject()};
    return panel;
}

}  // namespace highwire
