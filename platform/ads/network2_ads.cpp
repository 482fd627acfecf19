/*
 * Registers two ad zones that need the same game id, then turns the way each ad ended into a zone
 * result that decides whether the owner gives a reward.
 */
#include "platform/ads/network2_ads.h"

#include "platform/ads/ad_networks.h"

namespace highwire {

Network2Ads::Network2Ads(AdNetworks& owner) : TestAdNetwork(owner, 2) {
    const AdNetworkIds& ids = owner.ids();
    AddFormat(VideoZone, {{"Network2GameId", ids.Network2GameId}});
    AddFormat(RewardedVideoZone, {{"Network2GameId", ids.Network2GameId}});
}

bool Network2Ads::Show(const std::string& zone) {
    const bool rewarded = zone == RewardedVideoZone;
    // No completion callback is passed, so the reward waits until the ad has left the screen. An
    // ad closed with its X after the countdown still ends as Finished and pays.
    return TestAdNetwork::Show(zone, rewarded, nullptr, [this, zone](TestAdEnd end) {
        // Closing before the end counts as a skip on this network.
        OnShowComplete(zone, end == TestAdEnd::Finished ? ShowResult::Finished : ShowResult::Skipped);
    });
}

void Network2Ads::OnShowComplete(const std::string& zone, ShowResult result) {
    if (zone == RewardedVideoZone && result == ShowResult::Finished) {
        Log(zone + ": finished, reward earned");
        owner().GiveReward();
    }
}

}  // namespace highwire
