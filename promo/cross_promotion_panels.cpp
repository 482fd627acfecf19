#include <cctype>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/game_links.h"
#include "platform/image/image_file.h"
#include "platform/video/video_player.h"
#include "promo/cross_promo_utils.h"
#include "promo/cross_promotion.h"

namespace highwire {

namespace {

const char* const PlayAccountUrlMissing =
    "Play account URL is not provided, provide a play account URL in CrossPromotion component. Loading cross "
    "Promotion will not load now.";

// A store identifier comes from a downloaded file: anything but a package name's characters is
// escaped, so it cannot turn the store address into another one.
std::string EscapeId(const std::string& id) {
    static const char* Hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : id) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::function<void()> OpenAction(std::string url) {
    return [url = std::move(url)] {
        if (auto* device = hw::Engine::Current().GetService<hw::Device>()) device->OpenURL(url);
    };
}

// The cached picture, or none (a damaged file is logged).
std::shared_ptr<hw::ImageData> Picture(const std::string& path) {
    std::string error;
    auto texture = ImageFile::Load(path, &error);
    if (!error.empty()) hw::LogError("SelfCrossPromo: " + error);
    return texture;
}

// Plays the file from its start unless the player already plays it.
void PlayFile(VideoPlayer& player, const std::string& path) {
    if (player.url == path && (player.isPlaying() || player.isPrepared())) return;
    player.Stop();
    player.url = path;
    player.Play();
}

void SetText(const hw::Handle<hw::Text>& text, const std::string& value) {
    if (auto* t = text.get()) t->text = value;
}

void SetPicture(const hw::Handle<hw::RawImage>& image, std::shared_ptr<hw::ImageData> texture) {
    if (auto* i = image.get()) i->texture = std::move(texture);
}

void AddAction(const hw::Handle<hw::Button>& button, std::function<void()> action) {
    if (auto* b = button.get()) b->onClick.AddListener(std::move(action));
}

}  // namespace

std::function<void()> CrossPromotion::getBtnAction(const std::string& id) {
    return [id = EscapeId(id)] { OpenStorePage(hw::Engine::Current(), id); };
}

std::function<void()> CrossPromotion::AccountLink() {
    return OpenAction(PlayAccountUrl);
}

std::optional<int> CrossPromotion::PickApp() {
    if (!_currentDesc || _currentDesc->AppsCount <= 0) return std::nullopt;
    const auto* settings = engine().GetService<hw::Settings>();
    const std::string own = settings ? settings->GetString("applicationId") : std::string();
    bool any = false;
    for (const auto& app : _currentDesc->Items) any |= app.Id != own;
    // Without another app the draw below would never end.
    if (!any) return std::nullopt;
    for (;;) {
        const int i = engine().random().Range(0, _currentDesc->AppsCount);
        if (_currentDesc->Items[static_cast<size_t>(i)].Id != own) return i;
    }
}

void CrossPromotion::UpdateHomePanel() {
    if (!HomeCrossPromotionGameObject) return;
    if (isVideoAvailable) {
        FillHome(true);
    } else if (isIconAvailable) {
        FillHome(false);
    } else {
        HomeAccountFallback();
    }
}

void CrossPromotion::FillHome(bool video) {
    if (!_currentDesc) return;
    const auto app = PickApp();
    if (!app) {
        HomeAccountFallback();
        return;
    }
    const auto cache = CrossPromoUtils::Of(engine());
    auto* player = HomeVideoPlayer.get();
    if (video) {
        const std::string path = cache.VideoPath(*app);
        if (!CrossPromoUtils::Exists(path) || !player) return;
        PlayFile(*player, path);
        SetPicture(HomeImage, player->texture);
    } else {
        auto icon = Picture(cache.IconPath(*app));
        if (!icon) return;
        if (player) player->Stop();
        SetPicture(HomeImage, std::move(icon));
    }
    const AppItem& item = _currentDesc->Items[static_cast<size_t>(*app)];
    homeApp_ = *app;
    SetText(HomeGameNameText, item.AppTitle);
    AddAction(HomeButton, getBtnAction(item.Id));
}

void CrossPromotion::HomeAccountFallback() {
    const char* missing = nullptr;
    if (!AccountIcon) {
        missing =
            "Null Reference: Account icon is not assigned, assign a account icon in CrossPromotion "
            "component. Home "
            "cross Promotion will not load now.";
    } else if (AccountName.empty()) {
        missing =
            "Account name is not provided, provide a account name in CrossPromotion component. Home cross "
            "Promotion "
            "will not load now.";
    } else if (PlayAccountUrl.empty()) {
        missing = PlayAccountUrlMissing;
    }
    if (missing) {
        hw::LogError(missing);
        if (auto* home = HomeCrossPromotionGameObject.get()) home->SetActive(false);
        return;
    }
    if (auto* player = HomeVideoPlayer.get()) player->Stop();
    homeApp_ = -1;
    SetPicture(HomeImage, AccountIcon);
    SetText(HomeGameNameText, AccountName);
    AddAction(HomeButton, AccountLink());
}

void CrossPromotion::ShowLoadingCrossPromotion() {
    if (isVideoAvailable || isIconAvailable) {
        if (isVideoAvailable ? !isIconAvailable : !isPromoAvailable) return;
        if (const auto app = PickApp()) {
            FillLoading(*app, isVideoAvailable);
            return;
        }
    } else if (isPromoAvailable) {
        return;
    }
    // The account's own assets; the first one missing hides the panel.
    const char* missing = nullptr;
    if (!AccountIcon) {
        missing =
            "Null Reference: Account icon is not assigned, assign a account icon in CrossPromotion "
            "component. "
            "loading cross Promotion will not load now.";
    } else if (AccountName.empty()) {
        missing =
            "Account name is not provided, provide a account name in CrossPromotion component. Loading cross "
            "Promotion will not load now.";
    } else if (PlayAccountUrl.empty()) {
        missing = PlayAccountUrlMissing;
    } else if (AccountVideo.empty() && !AccountPromoImage) {
        missing =
            "Null Reference: Account promo image is not assigned, assign a account promo image in "
            "CrossPromotion "
            "component. Loading cross Promotion will not load now.";
    }
    if (missing) {
        hw::LogError(missing);
        if (auto* panel = LoadingCrossPromotionGameObject.get()) panel->SetActive(false);
        return;
    }
    loadingApp_ = -1;
    auto* player = LoadingVideoPlayer.get();
    if (!AccountVideo.empty() && player) {
        PlayFile(*player, AccountVideo);
        SetPicture(LoadingImage, player->texture);
    } else {
        SetPicture(LoadingImage, AccountPromoImage);
    }
    SetPicture(LoadingScreenIcon, AccountIcon);
    SetText(LoadingGameNameText, AccountName);
    if (auto* label = LoadingAccountText.get()) label->gameObject().SetActive(false);
    AddAction(LoadingButton, AccountLink());
}

void CrossPromotion::FillLoading(int app, bool video) {
    const auto cache = CrossPromoUtils::Of(engine());
    const AppItem& item = _currentDesc->Items[static_cast<size_t>(app)];
    loadingApp_ = app;
    auto* player = LoadingVideoPlayer.get();
    const std::string videoPath = cache.VideoPath(app);
    // The flags are the last app's: this one may lack its video, so its picture stands in.
    if (video && player && CrossPromoUtils::Exists(videoPath)) {
        PlayFile(*player, videoPath);
        SetPicture(LoadingImage, player->texture);
    } else {
        if (player) player->Stop();
        SetPicture(LoadingImage, Picture(cache.PromoPath(app)));
    }
    SetPicture(LoadingScreenIcon, Picture(cache.IconPath(app)));
    SetText(LoadingGameNameText, item.AppTitle);
    if (auto* label = LoadingAccountText.get()) {
        label->gameObject().SetActive(true);
        label->text = item.AccountName;
    }
    AddAction(LoadingButton, getBtnAction(item.Id));
}

void CrossPromotion::OnVideoError(VideoPlayer& player) {
    const auto cache = CrossPromoUtils::Of(engine());
    if (&player == HomeVideoPlayer.get()) {
        auto icon = homeApp_ >= 0 ? Picture(cache.IconPath(homeApp_)) : nullptr;
        SetPicture(HomeImage, icon ? icon : AccountIcon);
    } else if (&player == LoadingVideoPlayer.get()) {
        auto promo = loadingApp_ >= 0 ? Picture(cache.PromoPath(loadingApp_)) : nullptr;
        SetPicture(LoadingImage, promo ? promo : AccountPromoImage);
    }
}

}  // namespace highwire
