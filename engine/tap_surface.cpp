/*
 * Turns a finger's press and release on the bounds of an object's mesh into one call of OnTap.
 * Update stores at Began whether the finger hit, and tests again at Ended, so a press that starts
 * elsewhere or ends off the object gives no tap.
 */
#include "engine/tap_surface.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "engine/picking.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace hw {

bool TapSurface::Hits(glm::vec2 screen) const {
    // The UI comes first: a graphic that catches raycasts at this point hides the object.
    if (auto* events = engine().GetService<EventSystem>(); events && events->Raycast(screen)) return false;
    Camera* camera = DrawingCamera(engine());
    if (!camera) return false;
    const auto* size = engine().GetService<UiScreen>();
    const glm::vec2 screenSize = size ? glm::vec2(size->width, size->height) : glm::vec2(1280, 720);
    return RayHitsMeshBounds(ScreenPointToRay(*camera, screen, screenSize), gameObject()).has_value();
}

void TapSurface::Update() {
    const auto* input = engine().GetService<Input>();
    if (!input) return;
    for (const Touch& touch : input->touches()) {
        if (touch.phase == TouchPhase::Began) {
            pressed_[touch.fingerId] = Hits(touch.position);
        } else if (touch.phase == TouchPhase::Ended) {
            auto it = pressed_.find(touch.fingerId);
            const bool downHere = it != pressed_.end() && it->second;
            // The answer was copied into downHere above, as erasing invalidates the iterator.
            if (it != pressed_.end()) pressed_.erase(it);
            if (downHere && Hits(touch.position)) OnTap();
        }
    }
}

void TapSurface::Inspect(Inspector& in) const {
    in("onClick", onClick);
}

}  // namespace hw
