#pragma once
#include <glm/glm.hpp>

namespace hw {

struct PointerEvent {
    int pointerId = 0;         // mouse 0, touches 1..n
    glm::vec2 position{0.0f};  // canvas units of the target's canvas
    glm::vec2 delta{0.0f};     // movement since the last event, canvas units
};

// Implemented by components that take pointer events; the event system gives an event to the
// nearest handler at or above the top-most widget under the pointer.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Down and up on the same handler.
    virtual void OnPointerClick(const PointerEvent&) {}
    /// Movement while pressed, on the handler that took the down.
    virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace hw
