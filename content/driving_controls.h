#pragma once
#include <functional>

#include "engine/handle.h"

namespace hw {
class GameObject;
class Image;
}  // namespace hw

namespace highwire {

class ChaseCamera;
class ControlLayout;

// What a press on a driving control calls besides driving the car (the race's guided prompts).
struct DrivingControlHooks {
    std::function<void()> gasDown;
    std::function<void()> brakeDown;
    std::function<void()> brakeUp;
    std::function<void()> nitroDown;
};

/// The on-screen driving controls under `canvas`: the panel "ControlsPanel" with the drag area
/// "MobileDrag", a left-hand and a right-hand set of seven controls with their nitro helpers and
/// gauges, and the ControlLayout that picks the set. `gauges`, when given, receives the left and the
/// right nitro gauge. Built in race_controls.cpp beside the race's own wiring.
ControlLayout& BuildDrivingControls(hw::GameObject& canvas, const hw::Handle<ChaseCamera>& chase,
                                    const DrivingControlHooks& hooks, hw::Image** gauges = nullptr);

}  // namespace highwire
