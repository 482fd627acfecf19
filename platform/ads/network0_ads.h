#pragma once
#include "engine/handle.h"
#include "platform/ads/test_ad_network.h"
#include "platform/ads/test_banner.h"

namespace highwire {

// Ad network 0: interstitials, rewarded videos and one banner with seven positions. The banner is
// made hidden at the bottom when the adapter starts. A rewarded video reports its reward when
// the network's reward-earned event comes: the video was watched to the end.
class Network0Ads : public TestAdNetwork {
  public:
    static constexpr const char* Interstitial = "interstitial";
    static constexpr const char* RewardedVideo = "rewarded video";

    explicit Network0Ads(AdNetworks& owner);
    ~Network0Ads() override;

    virtual bool ShowInterstitial();
    virtual bool ShowRewardedVideo();

    void MoveBanner(BannerPosition position);
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    /// The banner, or nullptr once destroyed (or when it could not be made).
    TestBanner* banner() const { return banner_.get(); }

  private:
    void OnUserEarnedReward();

    hw::Handle<TestBanner> banner_;
};

}  // namespace highwire
