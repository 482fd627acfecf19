/*
 * Forwards each drag's movement to the linked layout while the component is active and enabled;
 * without a layout the drag does nothing.
 */
#include "platform/vehicle/camera_drag_area.h"

#include "engine/inspector.h"
#include "platform/vehicle/control_layout.h"

namespace highwire {

void CameraDragArea::OnDrag(const hw::PointerEvent& e) {
    if (!isActiveAndEnabled()) return;
    if (ControlLayout* l = layout.get()) l->DragAreaMoved(e.delta);
}

void CameraDragArea::Inspect(hw::Inspector& in) const {
    in("layout", layout);
}

}  // namespace highwire
