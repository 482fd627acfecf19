#pragma once
#include <string>

#include "platform/ads/test_ad_network.h"

namespace highwire {

// Ad network 2: ads are shown by zone, "video" (an interstitial) and "rewardedVideo". A show ends
// with a result; only a "rewardedVideo" show that finished (watched to the end) pays.
class Network2Ads : public TestAdNetwork {
  public:
    static constexpr const char* VideoZone = "video";
    static constexpr const char* RewardedVideoZone = "rewardedVideo";
    enum class ShowResult { Finished, Skipped, Failed };

    explicit Network2Ads(AdNetworks& owner);

    /// Shows an ad of a zone; false when none is ready or the zone is unknown.
    virtual bool Show(const std::string& zone);

  private:
    void OnShowComplete(const std::string& zone, ShowResult result);
};

}  // namespace highwire
