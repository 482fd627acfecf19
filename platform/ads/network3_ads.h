#pragma once
#include "platform/ads/test_ad_network.h"

namespace highwire {

// Ad network 3: interstitials and rewarded videos; its rewarded event pays.
class Network3Ads : public TestAdNetwork {
  public:
    static constexpr const char* Interstitial = "interstitial";
    static constexpr const char* RewardedVideo = "rewarded video";

    explicit Network3Ads(AdNetworks& owner);

    virtual bool ShowInterstitial();
    virtual bool ShowRewardedVideo();

  private:
    void OnRewarded();
};

}  // namespace highwire
