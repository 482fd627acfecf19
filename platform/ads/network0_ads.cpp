#include "platform/ads/network0_ads.h"

#include "engine/engine.h"
#include "platform/ads/ad_networks.h"

namespace highwire {

Network0Ads::Network0Ads(AdNetworks& owner) : TestAdNetwork(owner, 0) {
    const AdNetworkIds& ids = owner.ids();
    AddFormat(Interstitial,
              {{"Network0AppId", ids.Network0AppId}, {"Network0InterstitialId", ids.Network0InterstitialId}});
    AddFormat(RewardedVideo, {{"Network0AppId", ids.Network0AppId},
                              {"Network0RewardedVideoId", ids.Network0RewardedVideoId}});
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

void Network0Ads::DestroyBanner() {
    if (auto* banner = banner_.get()) {
        banner->onClick = nullptr;
        banner->SetVisible(false);
        banner->engine().Destroy(&banner->gameObject());
        Log("banner: destroyed");
    }
    banner_.Reset();
}

}  // namespace highwire
