#pragma once
#include "engine/handle.h"
#include "platform/ads/test_ad_network.h"
#include "platform/ads/test_banner.h"

namespace highwire {

// Ad network 1: interstitials, rewarded interstitials and a banner centred at the bottom edge.
// Its reward-approved event only pays while the device can reach the internet; the next
// rewarded interstitial starts loading right then.
class Network1Ads : public TestAdNetwork {
  public:
    static constexpr const char* Interstitial = "interstitial";
    static constexpr const char* RewardedInterstitial = "rewarded interstitial";

    explicit Network1Ads(AdNetworks& owner);
    ~Network1Ads() override;

    virtual bool ShowInterstitial();
    virtual bool ShowRewardedInterstitial();
    /// Shows the bottom-centred banner, making it on first use.
    virtual void ShowBanner();
    void HideBanner();
    TestBanner* banner() const { return banner_.get(); }

  private:
    void OnRewardApproved();

    hw::Handle<TestBanner> banner_;
};

}  // namespace highwire
