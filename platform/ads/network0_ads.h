#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "platform/ads/test_ad_network.h"
#include "platform/ads/test_banner.h"

namespace highwire {

// Ad network 0: interstitials, rewarded videos and one banner with seven positions. The banner is
// made hidden at the bottom when the adapter starts. A rewarded video reports its reward when
// the network's reward-earned event comes: the video was watched to the end.
class NativeAdLoader;

// Native ads: the game initialises the network with its application id, then loads through a
// NativeAdLoader. Loads take the network's loading time and fill by its readiness; a failure
// carries `failureMessage`.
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

    /// Starts the native-ad service with an application id.
    void Initialize(const std::string& appId);
    const std::string& nativeAppId() const { return nativeAppId_; }
    /// Queues one native load; the loader hears back on a later tick.
    void LoadNativeAd(const std::shared_ptr<NativeAdLoader>& loader);
    int pendingNativeLoads() const { return static_cast<int>(nativeLoads_.size()); }
    void Tick(float realDelta) override;

  private:
    void OnUserEarnedReward();
    void FinishNativeLoad(NativeAdLoader& loader);

    struct NativeLoad {
        std::weak_ptr<NativeAdLoader> loader;
        float left = 0;
    };
    std::string nativeAppId_;
    std::vector<NativeLoad> nativeLoads_;
    int nativeServed_ = 0;

    hw::Handle<TestBanner> banner_;
};

}  // namespace highwire
