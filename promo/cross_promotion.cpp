#include "promo/cross_promotion.h"

#include <memory>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/ui/selectable.h"
#include "platform/video/video_player.h"
#include "platform/web/web_client.h"
#include "promo/cross_promo_utils.h"
#include "promo/cross_promotion_hook.h"

namespace highwire {

CrossPromotion* CrossPromotion::instance() {
    return hw::Engine::Current().GetInstance<CrossPromotion>();
}

void CrossPromotion::Awake() {
    if (!instance()) engine().SetInstance(this);
    if (!engine().GetService<CrossPromotionHook>()) {
        auto hook = std::make_shared<CrossPromotionHook>();
        hook->showLoadingCrossPromotion = [] {
            if (auto* promo = instance()) promo->ShowLoadingCrossPromotion();
        };
        engine().SetService(hook);
    }
}

std::string CrossPromotion::ListSuffix() const {
    const auto* device = engine().GetService<hw::Device>();
    return device && device->platform() == hw::DevicePlatform::Ios ? "-iOS" : "-Android";
}

void CrossPromotion::Start() {
    hw::Handle<CrossPromotion> self(this);
    for (auto* player : {HomeVideoPlayer.get(), LoadingVideoPlayer.get(), FullscreenVideoPlayer.get()}) {
        if (!player) continue;
        player->loopPointReached.AddListener([](VideoPlayer& v) {
            v.Stop();
            v.Prepare();
        });
        player->prepareCompleted.AddListener([](VideoPlayer& v) { v.Play(); });
        player->errorReceived.AddListener([self](VideoPlayer& v, const std::string&) {
            if (auto* p = self.get()) p->OnVideoError(v);
        });
    }

    const bool web = configFileUrl.rfind("http://", 0) == 0 || configFileUrl.rfind("https://", 0) == 0;
    if (!web) {
        if (auto* home = HomeCrossPromotionGameObject.get()) home->SetActive(false);
        hw::LogError("No or invalid cross promotion link, disabling cross promotions.");
        return;
    }
    // Until something is cached the home panel shows the maker's account.
    UpdateHomePanel();

    const auto cache = CrossPromoUtils::Of(engine());
    std::string text;
    if (CrossPromoUtils::Exists(cache.DescriptorPath())) {
        if (CrossPromoUtils::Read(cache.DescriptorPath(), text))
            _currentDesc = CrossPromoDescriptor::Parse(text, ListSuffix());
        if (!_currentDesc)
            hw::LogWarning(
                "SelfCrossPromo: the cached descriptor is unreadable; it "
                "counts as none");
        StartSequence("DownloadJsonDescriptor", DownloadJsonDescriptor());
    } else if (const auto* device = engine().GetService<hw::Device>(); device && device->IsReachable()) {
        StartSequence("DownloadJsonDescriptor", DownloadJsonDescriptor());
    }
}

hw::Sequence CrossPromotion::DownloadJsonDescriptor() {
    auto* web = hw::WebClient::Of(engine());
    if (!web) {
        hw::LogError(
            "SelfCrossPromo - DownloadJsonDescriptor: WWW error: no web "
            "requests on this build");
        co_return;
    }
    hw::WebLimits limits;
    limits.maxBodyBytes = maxDescriptorBytes;
    hw::WebRequest request = web->Get(configFileUrl, limits);
    co_await request;
    const hw::WebResponse& response = request.response();
    if (!response.ok()) {
        hw::LogError("SelfCrossPromo - DownloadJsonDescriptor: WWW error: " + response.error);
        co_return;
    }
    hw::LogInfo("SelfCrossPromo: Descriptor downloaded " + CrossPromoUtils::Of(engine()).folder());
    HandleDownloadedDescriptor(response.body);
}

void CrossPromotion::HandleDownloadedDescriptor(const std::string& text) {
    auto parsed = CrossPromoDescriptor::Parse(text, ListSuffix());
    if (!parsed) {
        hw::LogError("SelfCrossPromo: Error parsing downloaded descriptor file");
        return;
    }
    const auto cache = CrossPromoUtils::Of(engine());
    const bool fileThere = CrossPromoUtils::Exists(cache.DescriptorPath());
    auto store = [&] {
        std::string error;
        if (!CrossPromoUtils::Write(cache.DescriptorPath(), text, &error))
            hw::LogError("SelfCrossPromo: the descriptor is not cached: " + error);
        _currentDesc = std::move(parsed);
    };
    if (!fileThere || !_currentDesc) {
        hw::LogInfo("SelfCrossPromo: First time file load");
        store();
        // Media beside an unreadable descriptor belong to a list we cannot know:
        // fetch them anew.
        const bool forced = fileThere;
        StartSequence("DownloadVideos", DownloadVideos(forced));
        StartSequence("DownloadImages", DownloadImages(forced));
        UpdateAvailability();
        UpdateHomePanel();
    } else if (_currentDesc->Version < parsed->Version) {
        for (int i = 0; i < _currentDesc->AppsCount; ++i) {
            CrossPromoUtils::Delete(cache.VideoPath(i));
            CrossPromoUtils::Delete(cache.IconPath(i));
            CrossPromoUtils::Delete(cache.PromoPath(i));
        }
        store();
        StartSequence("DownloadVideos", DownloadVideos(true));
        StartSequence("DownloadImages", DownloadImages(true));
    } else {
        StartSequence("DownloadVideos", DownloadVideos(false));
        StartSequence("DownloadImages", DownloadImages(false));
        UpdateAvailability();
        UpdateHomePanel();
        hw::LogInfo("SelfCrossPromo: Downloaded version is not new.");
    }
}

hw::Sequence CrossPromotion::Fetch(std::string url, std::string path, std::size_t cap, Fetched& result) {
    auto* web = hw::WebClient::Of(engine());
    if (!web) {
        result.error = "no web requests on this build";
        co_return;
    }
    hw::WebLimits limits;
    limits.maxBodyBytes = cap;
    hw::WebRequest request = web->Get(url, limits);
    co_await request;
    const hw::WebResponse& response = request.response();
    if (!response.ok()) {
        result.error = response.error;
        co_return;
    }
    result.ok = CrossPromoUtils::Write(path, response.body, &result.error);
}

hw::Sequence CrossPromotion::DownloadVideos(bool forced) {
    if (!_currentDesc) {
        hw::LogError("SelfCrossPromo: desciptor is NULL");
        co_return;
    }
    // A copy: the list stays the one these downloads started with.
    const CrossPromoDescriptor desc = *_currentDesc;
    const auto cache = CrossPromoUtils::Of(engine());
    for (int i = 0; i < static_cast<int>(desc.Items.size()); ++i) {
        const AppItem& app = desc.Items[static_cast<size_t>(i)];
        const std::string path = cache.VideoPath(i);
        if (app.VideoURL == "-") {
            isVideoAvailable = false;
        } else if (forced || !CrossPromoUtils::Exists(path)) {
            Fetched fetched;
            co_await Fetch(app.VideoURL, path, maxVideoBytes, fetched);
            isVideoAvailable = fetched.ok;
            if (!fetched.ok) {
                hw::LogError("SelfCrossPromo - DownloadVideo: WWW error: " + fetched.error);
                hw::LogError("SelfCrossPromo: Failded to load videos");
            }
        } else {
            isVideoAvailable = true;
            UpdateHomePanel();
        }
    }
}

hw::Sequence CrossPromotion::DownloadImages(bool forced) {
    if (!_currentDesc) {
        hw::LogError("SelfCrossPromo: desciptor is NULL");
        co_return;
    }
    const CrossPromoDescriptor desc = *_currentDesc;
    const auto cache = CrossPromoUtils::Of(engine());
    for (int u = 0; u < static_cast<int>(desc.Items.size()); ++u) {
        const AppItem& app = desc.Items[static_cast<size_t>(u)];
        const std::string promo = cache.PromoPath(u);
        if (app.LoadingImageURL != "-" && (forced || !CrossPromoUtils::Exists(promo))) {
            Fetched fetched;
            co_await Fetch(app.LoadingImageURL, promo, maxImageBytes, fetched);
            isPromoAvailable = fetched.ok;
            if (!fetched.ok) {
                hw::LogError("SelfCrossPromo - DownloadPromos: WWW error: " + fetched.error);
                hw::LogError("SelfCrossPromo: Failded to load image");
            }
        } else if (CrossPromoUtils::Exists(promo)) {
            isPromoAvailable = true;
        }
        const std::string icon = cache.IconPath(u);
        if (app.IconURL != "-" && (forced || !CrossPromoUtils::Exists(icon))) {
            Fetched fetched;
            co_await Fetch(app.IconURL, icon, maxImageBytes, fetched);
            isIconAvailable = fetched.ok;
            if (fetched.ok) {
                UpdateHomePanel();
            } else {
                hw::LogError("SelfCrossPromo - DownloadIcons: WWW error: " + fetched.error);
                hw::LogError("SelfCrossPromo: Failded to load image");
            }
        } else if (CrossPromoUtils::Exists(icon)) {
            isIconAvailable = true;
        }
    }
}

void CrossPromotion::UpdateAvailability() {
    if (!_currentDesc) return;
    const auto cache = CrossPromoUtils::Of(engine());
    // Each app overwrites the one before: the flags end as the last app's.
    for (int i = 0; i < _currentDesc->AppsCount; ++i) {
        isVideoAvailable = CrossPromoUtils::Exists(cache.VideoPath(i));
        isPromoAvailable = CrossPromoUtils::Exists(cache.PromoPath(i));
        isIconAvailable = CrossPromoUtils::Exists(cache.IconPath(i));
    }
}

void CrossPromotion::Inspect(hw::Inspector& in) const {
    in("configFileUrl", configFileUrl);
    in("HomeCrossPromotionGameObject", HomeCrossPromotionGameObject);
    in("LoadingCrossPromotionGameObject", LoadingCrossPromotionGameObject);
    in("HomeVideoPlayer", HomeVideoPlayer);
    in("LoadingVideoPlayer", LoadingVideoPlayer);
    in("HomeImage", HomeImage);
    in("LoadingImage", LoadingImage);
    in("AccountName", AccountName);
    in("PlayAccountUrl", PlayAccountUrl);
    in("isVideoAvailable", isVideoAvailable);
    in("isPromoAvailable", isPromoAvailable);
    in("isIconAvailable", isIconAvailable);
    in("Version", _currentDesc ? _currentDesc->Version : -1);
    in("AppsCount", _currentDesc ? _currentDesc->AppsCount : 0);
    in("homeApp", homeApp_);
    in("loadingApp", loadingApp_);
    in("FullscreenVideoPlayer", FullscreenVideoPlayer);
    in("HomeGameNameText", HomeGameNameText);
    in("HomeButton", HomeButton);
    in("LoadingScreenIcon", LoadingScreenIcon);
    in("LoadingGameNameText", LoadingGameNameText);
    in("LoadingAccountText", LoadingAccountText);
    in("LoadingButton", LoadingButton);
    in("AccountIcon", AccountIcon);
    in("AccountPromoImage", AccountPromoImage);
    in("AccountVideo", AccountVideo);
    in("maxDescriptorBytes", maxDescriptorBytes);
    in("maxImageBytes", maxImageBytes);
    in("maxVideoBytes", maxVideoBytes);
    in("_currentDesc", _currentDesc.has_value());
}

}  // namespace highwire
