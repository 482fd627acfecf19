#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"
#include "promo/cross_promo_descriptor.h"

namespace hw {
class Button;
class GameObject;
class Text;
}  // namespace hw

namespace highwire {

class VideoPlayer;

// Promotes the maker's other apps: downloads a descriptor of them, caches it with each app's video,
// icon and promotional image in the data folder, and shows one of them (never this game) on the
// menu's home panel and on the loading screen's panel, falling back to the maker's own account.
class CrossPromotion : public hw::Component {
  public:
    static CrossPromotion* instance();

    std::string configFileUrl;
    hw::Handle<hw::GameObject> HomeCrossPromotionGameObject, LoadingCrossPromotionGameObject;
    hw::Handle<VideoPlayer> HomeVideoPlayer, LoadingVideoPlayer, FullscreenVideoPlayer;
    hw::Handle<hw::RawImage> HomeImage;
    hw::Handle<hw::Text> HomeGameNameText;
    hw::Handle<hw::Button> HomeButton;
    hw::Handle<hw::RawImage> LoadingImage, LoadingScreenIcon;
    hw::Handle<hw::Text> LoadingGameNameText, LoadingAccountText;
    hw::Handle<hw::Button> LoadingButton;
    std::shared_ptr<hw::ImageData> AccountIcon, AccountPromoImage;
    std::string AccountVideo;  // a video file; empty: none
    std::string AccountName, PlayAccountUrl;
    // Largest answers taken, in bytes; a larger one is a failed download.
    std::size_t maxDescriptorBytes = 256u << 10;
    std::size_t maxImageBytes = 2u << 20;
    std::size_t maxVideoBytes = 32u << 20;

    std::optional<CrossPromoDescriptor> _currentDesc;
    bool isVideoAvailable = false;
    bool isPromoAvailable = false;
    bool isIconAvailable = false;

    void Awake() override;
    void Start() override;

    void ShowLoadingCrossPromotion();
    void ShowFullScreenCrossPromotion() {}
    /// Opens the store page of the app `id`.
    std::function<void()> getBtnAction(const std::string& id);
    /// Opens the maker's account page.
    std::function<void()> AccountLink();

    hw::Sequence DownloadJsonDescriptor();
    void HandleDownloadedDescriptor(const std::string& text);
    hw::Sequence DownloadVideos(bool forced);
    hw::Sequence DownloadImages(bool forced);
    void UpdateAvailability();
    void UpdateHomePanel();
    /// An app index whose Id is not this game's; none when the list holds no such app.
    std::optional<int> PickApp();
    /// "-Android" or "-iOS": the list of the platform the game runs as.
    std::string ListSuffix() const;

    void Inspect(hw::Inspector& in) const override;

  private:
    struct Fetched {
        bool ok = false;
        std::string error;
    };
    hw::Sequence Fetch(std::string url, std::string path, std::size_t cap, Fetched& result);
    void FillHome(bool video);
    void HomeAccountFallback();
    void FillLoading(int app, bool video);
    void OnVideoError(VideoPlayer& player);

    int homeApp_ = -1;  // the app on each panel; -1: the account
    int loadingApp_ = -1;
};

}  // namespace highwire
