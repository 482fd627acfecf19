/*
 * Tracks which pointers hold the control, so with two fingers on it onDown fires for the first
 * press and onUp for the last release. Disabling it drops all pointers and raises onUp if there
 * were any.
 */
#include "platform/vehicle/control_button.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/ui/canvas_group.h"

namespace highwire {

bool ControlButton::IsInteractable() const {
    return interactable && isActiveAndEnabled() && hw::GroupsInteractable(gameObject());
}

void ControlButton::OnPointerDown(const hw::PointerEvent& e) {
    if (!IsInteractable()) return;
    const bool first = pointers_.empty();
    pointers_.insert(e.pointerId);
    Pressed = true;
    if (first) onDown.Invoke();
}

void ControlButton::OnPointerUp(const hw::PointerEvent& e) {
    // A press that was refused, or already dropped by OnDisable, isn't in the set, so its release
    // is ignored.
    if (!pointers_.erase(e.pointerId)) return;
    if (!pointers_.empty()) return;
    Pressed = false;
    onUp.Invoke();
}

void ControlButton::OnDisable() {
    const bool held = !pointers_.empty();
    pointers_.clear();
    Pressed = false;
    if (held) onUp.Invoke();
}

void ControlButton::Inspect(hw::Inspector& in) const {
    in("Pressed", Pressed);
    in("interactable", interactable);
    in("onDown", onDown);
    in("onUp", onUp);
}

}  // namespace highwire
