/*
 * Offers two full-screen formats through the shared test network, plus a banner and a queue of
 * native loads that it manages itself. A native load waits in nativeLoads_ until Tick has counted
 * its time down, and FinishNativeLoad then decides between an ad and a failure. Native loads
 * depend on the id given to Initialize, while the other formats and the banner use the ids from
 * the owner. The banner is held by a handle, and its methods do nothing when there is none.
 */
#include "platform/ads/network0_ads.h"

#include "engine/engine.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/native_ad.h"
#include "platform/ads/native_test_creatives.h"

namespace highwire {

Network0Ads::Network0Ads(AdNetworks& owner) : TestAdNetwork(owner, 0) {
    const AdNetworkIds& ids = owner.ids();
    AddFormat(Interstitial,
              {{"Network0AppId", ids.Network0AppId}, {"Network0InterstitialId", ids.Network0InterstitialId}});
    AddFormat(RewardedVideo, {{"Network0AppId", ids.Network0AppId},
                              {"Network0RewardedVideoId", ids.Network0RewardedVideoId}});
    // Both ids are needed for a banner. If both are empty the message names only the application
    // id, and banner_ stays empty.
    if (ids.Network0AppId.empty() || ids.Network0BannerId.empty()) {
        Log(std::string("banner: cannot load, ") +
            (ids.Network0AppId.empty() ? "Network0AppId" : "Network0BannerId") + " is not set");
        return;
    }
    TestBanner& banner = TestBanner::Create(owner.engine(), 0, BannerPosition::Bottom);
    banner.onClick = [this] { Log("banner: clicked"); };
    banner_ = &banner;
}

Network0Ads::~Network0Ads() {
    DestroyBanner();
}

bool Network0Ads::ShowInterstitial() {
    return Show(Interstitial, false, nullptr, nullptr);
}

// The reward callback leads through OnUserEarnedReward to the owner's reward hook; the
// interstitial passes none.
bool Network0Ads::ShowRewardedVideo() {
    return Show(
        RewardedVideo, true, [this] { OnUserEarnedReward(); }, nullptr);
}

void Network0Ads::OnUserEarnedReward() {
    Log(std::string(RewardedVideo) + ": reward earned");
    owner().GiveReward();
}

void Network0Ads::MoveBanner(BannerPosition position) {
    if (auto* banner = banner_.get()) banner->MoveTo(position);
}

void Network0Ads::ShowBanner() {
    if (auto* banner = banner_.get()) {
        banner->SetVisible(true);
        Log(std::string("banner: shown at ") + BannerPositionName(banner->position));
    }
}

void Network0Ads::HideBanner() {
    if (auto* banner = banner_.get()) {
        banner->SetVisible(false);
        Log("banner: hidden");
    }
}

// The click handler captures this, so it is cleared before the banner is given up; the destructor
// relies on that. Resetting the handle makes a second call, or a later show or move, do nothing.
void Network0Ads::DestroyBanner() {
    if (auto* banner = banner_.get()) {
        banner->onClick = nullptr;
        banner->SetVisible(false);
        banner->engine().Destroy(&banner->gameObject());
        Log("banner: destroyed");
    }
    banner_.Reset();
}

// An empty id is accepted here and stored; it shows up later, when each native load fails because
// of it.
void Network0Ads::Initialize(const std::string& appId) {
    nativeAppId_ = appId;
    Log(appId.empty() ? "native: initialised without an application id" : "native: initialised");
}

// The waiting time is fixed when the load is queued, so a later change of the loading time affects
// only new loads. A null loader is ignored and not counted as a request.
void Network0Ads::LoadNativeAd(const std::shared_ptr<NativeAdLoader>& loader) {
    if (!loader) return;
    CountRequest();
    // Answered on a later tick, as an SDK answers on a later frame, even when the load takes no time.
    nativeLoads_.push_back(NativeLoad{loader, loadingTime()});
}

void Network0Ads::Tick(float realDelta) {
    TestAdNetwork::Tick(realDelta);
    if (nativeLoads_.empty()) return;
    // Due loads leave the list before any event runs: a handler may start another load.
    std::vector<std::shared_ptr<NativeAdLoader>> due;
    // A load of 0.5 s with ticks of 0.2 s has 0.3, 0.1 and then -0.1 left, so it is due on the
    // third tick. A load whose loader is gone leaves at once, without waiting for its time.
    for (auto it = nativeLoads_.begin(); it != nativeLoads_.end();) {
        it->left -= realDelta;
        if (it->left > 0 && !it->loader.expired()) {
            ++it;
            continue;
        }
        // The strong pointer keeps the loader alive until its event has run, even if another
        // handler drops it in the meantime.
        if (auto loader = it->loader.lock()) due.push_back(std::move(loader));
        it = nativeLoads_.erase(it);
    }
    for (auto& loader : due) FinishNativeLoad(*loader);
}

// The first failing check supplies the message, so FillsNow is asked only when both ids are
// present. Exactly one of Fail and Deliver is called.
void Network0Ads::FinishNativeLoad(NativeAdLoader& loader) {
    std::string failure;
    if (nativeAppId_.empty())
        failure = "Network0AppId is not set";
    else if (loader.adUnitId().empty())
        failure = "Network0NativeId is not set";
    else if (!FillsNow())
        failure = failureMessage;
    if (!failure.empty()) {
        Log("native: failed to load: " + failure);
        loader.Fail(failure);
        return;
    }
    // The counter moves only when an ad is made, so a failure does not skip a creative; the fourth
    // ad served repeats the first.
    auto ad = std::make_shared<NativeAd>(owner().engine(),
                                         MakeNativeTestCreative(owner().engine(), nativeServed_++));
    Log("native: loaded \"" + ad->GetHeadlineText() + "\"");
    loader.Deliver(std::move(ad));
}

}  // namespace highwire
