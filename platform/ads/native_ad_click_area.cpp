/*
 * Passes a tap to the ad while the ad still exists; afterwards only the base surface handles it,
 * and the inspector shows zero clicks.
 */
#include "platform/ads/native_ad_click_area.h"

#include "engine/inspector.h"
#include "platform/ads/native_ad.h"

namespace highwire {

void NativeAdClickArea::OnTap() {
    if (auto shown = ad.lock()) shown->PerformClick();
    hw::TapSurface::OnTap();
}

void NativeAdClickArea::Inspect(hw::Inspector& in) const {
    auto shown = ad.lock();
    in("registered", shown != nullptr);
    in("clicks", shown ? shown->clicks() : 0);
    TapSurface::Inspect(in);
}

}  // namespace highwire
