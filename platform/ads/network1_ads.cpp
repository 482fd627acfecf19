/*
 * Offers interstitials and rewarded interstitials through the shared test network, and a banner
 * that it makes on demand. Neither format lists any settings. An earned reward passes through
 * OnRewardApproved, which checks the connection before the owner's reward hook is called.
 */
#include "platform/ads/network1_ads.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "platform/ads/ad_networks.h"

namespace highwire {

Network1Ads::Network1Ads(AdNetworks& owner) : TestAdNetwork(owner, 1) {
    AddFormat(Interstitial, {});
    AddFormat(RewardedInterstitial, {});
}

// The click handler captures this, so it is cleared before the banner is handed over for
// destruction.
Network1Ads::~Network1Ads() {
    if (auto* banner = banner_.get()) {
        banner->onClick = nullptr;
        banner->engine().Destroy(&banner->gameObject());
    }
}

bool Network1Ads::ShowInterstitial() {
    return Show(Interstitial, false, nullptr, nullptr);
}

bool Network1Ads::ShowRewardedInterstitial() {
    return Show(
        RewardedInterstitial, true, [this] { OnRewardApproved(); }, nullptr);
}

// A missing device service counts as no connection, and then no reward is given. An approved
// reward is handed out before the next load of the format is requested.
void Network1Ads::OnRewardApproved() {
    const auto* device = owner().engine().GetService<hw::Device>();
    if (!device || !device->IsReachable()) {
        Log(std::string(RewardedInterstitial) + ": reward not approved, no internet connection");
        return;
    }
    Log(std::string(RewardedInterstitial) + ": reward approved");
    owner().GiveReward();
    Load(RewardedInterstitial);
}

// The banner is made on the first show, and again if the handle has become empty. HideBanner only
// makes it invisible, so the next show reuses the same one with its click handler.
void Network1Ads::ShowBanner() {
    if (!banner_) {
        TestBanner& banner = TestBanner::Create(owner().engine(), 1, BannerPosition::Bottom);
        banner.onClick = [this] { Log("banner: clicked"); };
        banner_ = &banner;
    }
    banner_->SetVisible(true);
    Log("banner: shown at the bottom centre");
}

void Network1Ads::HideBanner() {
    if (auto* banner = banner_.get()) {
        banner->SetVisible(false);
        Log("banner: hidden");
    }
}

}  // namespace highwire
