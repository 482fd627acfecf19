/*
 * Connects a delivered native ad to scene objects and a loader to ad network 0. Registration gives
 * each object a click area that points weakly at the ad; a tap there comes back to PerformClick,
 * which opens the address through the device service. In the other direction, LoadAd queues the
 * loader with the network, which later answers through Deliver or Fail.
 */
#include "platform/ads/native_ad.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/native_ad_click_area.h"
#include "platform/ads/network0_ads.h"

namespace highwire {

// An object that already has a click area keeps it and is pointed at this ad instead. The result
// counts list entries, not distinct objects: {A, null, A} gives 2 with one area. The ad must be
// owned by a shared_ptr, or weak_from_this yields an empty pointer and taps never reach it.
int NativeAd::RegisterImageGameObjects(const std::vector<hw::GameObject*>& objects) {
    int count = 0;
    for (hw::GameObject* object : objects) {
        if (!object) continue;
        auto* area = object->GetComponent<NativeAdClickArea>();
        if (!area) area = &object->AddComponent<NativeAdClickArea>();
        area->ad = weak_from_this();
        ++count;
    }
    registered_ += count;
    return count;
}

// The click is counted first, so clicks() includes those that could not be opened for lack of a
// device.
void NativeAd::PerformClick() {
    ++clicks_;
    if (auto* networks = engine_.GetService<AdNetworks>())
        networks->Log("Ad network 0 native: clicked, opening " + parts_.clickUrl);
    auto* device = engine_.GetService<hw::Device>();
    if (!device) {
        hw::LogError("native ad clicked, but there is no device service to open " + parts_.clickUrl);
        return;
    }
    device->OpenURL(parts_.clickUrl);
}

// The loader must be owned by a shared_ptr; otherwise shared_from_this throws. loadsStarted_
// counts calls, whatever their outcome.
void NativeAdLoader::LoadAd(const NativeAdRequest&) {
    ++loadsStarted_;
    auto* networks = engine_.GetService<AdNetworks>();
    if (!networks) {
        Fail("Ad network 0 is not started");
        return;
    }
    networks->network0().LoadNativeAd(shared_from_this());
}

void NativeAdLoader::Deliver(std::shared_ptr<NativeAd> ad) {
    if (OnNativeAdLoaded) OnNativeAdLoaded(*this, NativeAdEventArgs{std::move(ad)});
}

void NativeAdLoader::Fail(const std::string& message) {
    if (OnAdFailedToLoad) OnAdFailedToLoad(*this, AdFailedToLoadEventArgs{message});
}

}  // namespace highwire
