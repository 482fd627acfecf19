/*
 * Registers three commands that let an automation client steer a running race: the driver bot, the
 * reported network state and the on-screen controls. Each handler checks its fields, acts, and
 * answers with the state read back afterwards rather than an echo of the request. Bad input or a
 * missing service is raised as an AutomationError.
 */
#include "race/race_commands.h"

#include <string>

#include "engine/automation.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/ui/pointer.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "race/autopilot.h"

namespace highwire {

namespace {

// The protocol's presses come from a pointer of their own, so they neither take nor release a finger's.
constexpr int ProtocolPointer = 9002;

// Returns a pointer to the handle so the caller can tell two failures apart: nullptr means the
// name is unknown, while an empty handle means this set lacks that control.
const hw::Handle<ControlButton>* ControlNamed(const ControlSet& set, const std::string& name) {
    if (name == "gas") return &set.gas;
    if (name == "brake") return &set.brake;
    if (name == "left") return &set.left;
    if (name == "right") return &set.right;
    if (name == "handbrake") return &set.handbrake;
    if (name == "nitro") return &set.nitro;
    return nullptr;
}

}  // namespace

// The handlers keep a reference to the engine, so it must outlive their registration.
void RegisterRaceCommands(hw::Automation& automation, hw::Engine& engine) {
    automation.Register("autopilot", [&engine](const nlohmann::json& r) {
        AutopilotSwitch& pilot = AutopilotSwitch::Of(engine);
        pilot.SetOn(hw::Automation::RequireBool(r, "on"));
        hw::GameObject* car = pilot.car();
        return nlohmann::json{{"on", pilot.on()},
                              {"car", car ? nlohmann::json(car->Path()) : nlohmann::json()}};
    });
    automation.Register("network", [&engine](const nlohmann::json& r) {
        auto* device = engine.GetService<hw::Device>();
        if (!device) throw hw::AutomationError("no device services");
        // An absent field is an error but an explicit null is valid, as it removes the override;
        // hence the lookup by hand.
        auto it = r.find("reachable");
        if (it == r.end()) throw hw::AutomationError("needs a field \"reachable\" (true, false or null)");
        if (it->is_null())
            device->SetReachableOverride(std::nullopt);
        else if (it->is_boolean())
            device->SetReachableOverride(it->get<bool>());
        else
            throw hw::AutomationError("\"reachable\" must be true, false or null");
        return nlohmann::json{{"reachable", device->IsReachable()}};
    });
    automation.Register("control", [&engine](const nlohmann::json& r) {
        const std::string name = hw::Automation::RequireString(r, "name");
        const bool pressed = hw::Automation::RequireBool(r, "pressed");
        // Looked up on each call, since the layout and its active set can change between commands.
        ControlLayout* layout = engine.GetInstance<ControlLayout>();
        if (!layout) throw hw::AutomationError("this scene has no driving controls");
        const hw::Handle<ControlButton>* handle = ControlNamed(layout->activeSet(), name);
        if (!handle)
            throw hw::AutomationError("no race control named \"" + name +
                                      "\" (gas, brake, left, right, handbrake, nitro)");
        ControlButton* button = handle->get();
        if (!button) throw hw::AutomationError("the driving controls have no \"" + name + "\" control");
        hw::PointerEvent e;
        e.pointerId = ProtocolPointer;
        // A press lasts until a later command releases it with the same pointer id; nothing here
        // lets go by itself.
        if (pressed)
            button->OnPointerDown(e);
        else
            button->OnPointerUp(e);
        // The pressed value comes from the button, so a client can see whether its request took
        // effect.
        return nlohmann::json{
            {"name", name}, {"pressed", button->Pressed}, {"interactable", button->IsInteractable()}};
    });
}

}  // namespace highwire
