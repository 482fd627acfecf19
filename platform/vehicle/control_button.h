#pragma once
#include <set>

#include "engine/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace highwire {

// An on-screen driving control (gas, brake, left, right, handbrake, nitro): pressed while a finger or
// the mouse holds it. `Pressed` may also be written by rules (the nitro control holds the gas).
class ControlButton : public hw::Component, public hw::PointerHandler {
  public:
    bool Pressed = false;
    bool interactable = true;
    /// Raised by pointer presses and releases (content binds handlers such as the brake light).
    hw::UiEvent<> onDown;
    hw::UiEvent<> onUp;

    float Value() const { return Pressed ? 1.0f : 0.0f; }
    /// Interactable and every canvas group above lets it be.
    bool IsInteractable() const;

    void OnPointerDown(const hw::PointerEvent& e) override;
    void OnPointerUp(const hw::PointerEvent& e) override;
    /// A hidden control lets go, so no input sticks when a layout switches sides.
    void OnDisable() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    std::set<int> pointers_;
};

}  // namespace highwire
