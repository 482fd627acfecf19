/*
 * Offers two ad formats under one app key and pays from the completion callback, so the reward
 * comes when the countdown runs out, while the ad is still up, and closing it adds nothing.
 */
#include "platform/ads/network3_ads.h"

#include "platform/ads/ad_networks.h"

namespace highwire {

Network3Ads::Network3Ads(AdNetworks& owner) : TestAdNetwork(owner, 3) {
    const AdNetworkIds& ids = owner.ids();
    AddFormat(Interstitial, {{"Network3AppKey", ids.Network3AppKey}});
    AddFormat(RewardedVideo, {{"Network3AppKey", ids.Network3AppKey}});
}

bool Network3Ads::ShowInterstitial() {
    return Show(Interstitial, false, nullptr, nullptr);
}

bool Network3Ads::ShowRewardedVideo() {
    return Show(
        RewardedVideo, true, [this] { OnRewarded(); }, nullptr);
}

void Network3Ads::OnRewarded() {
    Log(std::string(RewardedVideo) + ": rewarded");
    owner().GiveReward();
}

}  // namespace highwire
