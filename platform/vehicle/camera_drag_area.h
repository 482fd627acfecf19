#pragma once
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/pointer.h"

namespace highwire {

class ControlLayout;

// On the layout's drag area: hands every drag to the layout, which orbits the camera.
class CameraDragArea : public hw::Component, public hw::PointerHandler {
  public:
    hw::Handle<ControlLayout> layout;
    void OnDrag(const hw::PointerEvent& e) override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
