#include "platform/ads/native_ad_click_area.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "engine/picking.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "platform/ads/native_ad.h"

namespace highwire {

bool NativeAdClickArea::Hits(glm::vec2 screen) const {
    if (auto* events = engine().GetService<hw::EventSystem>(); events && events->Raycast(screen))
        return false;
    hw::Camera* camera = hw::DrawingCamera(engine());
    if (!camera) return false;
    const auto* size = engine().GetService<hw::UiScreen>();
    const glm::vec2 screenSize = size ? glm::vec2(size->width, size->height) : glm::vec2(1280, 720);
    return hw::RayHitsMeshBounds(hw::ScreenPointToRay(*camera, screen, screenSize), gameObject()).has_value();
}

void NativeAdClickArea::Update() {
    const auto* input = engine().GetService<hw::Input>();
    if (!input) return;
    for (const hw::Touch& touch : input->touches()) {
        if (touch.phase == hw::TouchPhase::Began) {
            pressed_[touch.fingerId] = Hits(touch.position);
        } else if (touch.phase == hw::TouchPhase::Ended) {
            auto it = pressed_.find(touch.fingerId);
            const bool downHere = it != pressed_.end() && it->second;
            if (it != pressed_.end()) pressed_.erase(it);
            if (!downHere || !Hits(touch.position)) continue;
            if (auto shown = ad.lock()) shown->PerformClick();
        }
    }
}

void NativeAdClickArea::Inspect(hw::Inspector& in) const {
    auto shown = ad.lock();
    in("registered", shown != nullptr);
    in("clicks", shown ? shown->clicks() : 0);
}

}  // namespace highwire
