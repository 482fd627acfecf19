#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace highwire {

// A native ad of ad network 0, delivered in parts for the game to draw. Textures are names in the
// engine's TextureLibrary, which is how materials take them.
class NativeAd : public std::enable_shared_from_this<NativeAd> {
  public:
    struct Parts {
        std::string headline;
        std::string iconTexture;
        std::string callToAction;
        double starRating = 0;
        std::string store;
        std::vector<std::string> imageTextures;
        std::string clickUrl;  // where a click on the ad's image objects leads
    };

    NativeAd(hw::Engine& engine, Parts parts) : engine_(engine), parts_(std::move(parts)) {}

    const std::string& GetHeadlineText() const { return parts_.headline; }
    const std::string& GetIconTexture() const { return parts_.iconTexture; }
    const std::string& GetCallToActionText() const { return parts_.callToAction; }
    double GetStarRating() const { return parts_.starRating; }
    const std::string& GetStore() const { return parts_.store; }
    const std::vector<std::string>& GetImageTextures() const { return parts_.imageTextures; }
    const std::string& clickUrl() const { return parts_.clickUrl; }

    /// Makes the objects the ad's click area for its image: a tap on one opens the ad's address.
    /// Answers how many were registered (objects already gone are skipped).
    int RegisterImageGameObjects(const std::vector<hw::GameObject*>& objects);
    int registeredObjects() const { return registered_; }
    /// A tap on a registered object: the device opens the ad's address.
    void PerformClick();
    int clicks() const { return clicks_; }

  private:
    hw::Engine& engine_;
    Parts parts_;
    int registered_ = 0;
    int clicks_ = 0;
};

// A plain ad request: no targeting.
struct NativeAdRequest {};

struct NativeAdEventArgs {
    std::shared_ptr<NativeAd> nativeAd;
};

struct AdFailedToLoadEventArgs {
    std::string LoadAdError;  // the network's failure message
};

// Loads native ads of one ad unit. A load is answered later, on the main thread, by exactly one of
// the two events. The network holds only weak references to loaders, so a loader dropped by its
// owner is never called back.
class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
  public:
    NativeAdLoader(hw::Engine& engine, std::string adUnitId)
        : engine_(engine), adUnitId_(std::move(adUnitId)) {}

    std::function<void(NativeAdLoader& sender, const NativeAdEventArgs& args)> OnNativeAdLoaded;
    std::function<void(NativeAdLoader& sender, const AdFailedToLoadEventArgs& args)> OnAdFailedToLoad;

    /// Starts one load through ad network 0.
    void LoadAd(const NativeAdRequest& request);
    const std::string& adUnitId() const { return adUnitId_; }
    int loadsStarted() const { return loadsStarted_; }

    void Deliver(std::shared_ptr<NativeAd> ad);
    void Fail(const std::string& message);

  private:
    hw::Engine& engine_;
    std::string adUnitId_;
    int loadsStarted_ = 0;
};

}  // namespace highwire
