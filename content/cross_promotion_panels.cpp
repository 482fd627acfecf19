/*
 * Builds the panels that advertise other games on the loading screen and the home menu. One
 * CrossPromotion component on the canvas serves both: the loading builder creates and configures
 * it from the settings, and the home builder later finds it by its object's name. Both make empty
 * widgets and hand the component pointers to them, so the loading builder must run first on the
 * same canvas.
 */
#include "content/cross_promotion_panels.h"

#include "content/content_files.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/ui/selectable.h"
#include "platform/image/image_file.h"
#include "platform/video/video_player.h"
#include "promo/cross_promotion.h"
#include "ui/raw_image_fit.h"

namespace highwire {

using namespace ui_factory;

namespace {

// A picture slot: a RawImage that keeps its picture's shape inside `box`.
hw::RawImage& MakePicture(hw::GameObject& parent, const std::string& name, const Rect& rect) {
    // The object gets the slot's size, and the fit component gets the same size as its limit.
    // Raycasts are off so that the picture does not catch clicks.
    auto& object = MakeGroup(parent, name, rect);
    auto& image = object.AddComponent<hw::RawImage>();
    image.raycastTarget = false;
    object.AddComponent<RawImageFit>().box = rect.size;
    return image;
}

// Returns null both for an empty name, which means no picture is configured and is not logged, and
// for a failed load, which is.
std::shared_ptr<hw::ImageData> ContentPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string error;
    auto picture = ImageFile::Load(ContentFiles::Of(hw::Engine::Current()).Path(name), &error);
    if (!picture) hw::LogError("Cross-promotion account picture " + name + " is missing: " + error);
    return picture;
}

// Reads a size limit and accepts only positive values: a setting of 0 or -5 gives the fallback, as
// does a missing settings service.
std::size_t Bytes(const hw::Settings* settings, const std::string& key, std::size_t fallback) {
    const int value =
        settings ? settings->GetInt(key, static_cast<int>(fallback)) : static_cast<int>(fallback);
    return value > 0 ? static_cast<std::size_t>(value) : fallback;
}

}  // namespace

CrossPromotion& BuildLoadingCrossPromotion(hw::GameObject& canvas, hw::GameObject& slot) {
    auto& engine = hw::Engine::Current();
    const auto* settings = engine.GetService<hw::Settings>();
    // Without a settings service every text is empty, so the pictures stay null and no video path
    // is set.
    auto setting = [settings](const char* key) {
        return settings ? settings->GetString(key) : std::string();
    };

    // The name is a contract: BuildHomeCrossPromotion looks the object up by it.
    auto& object = canvas.AddChild("CrossPromotion");
    auto& promo = object.AddComponent<CrossPromotion>();
    promo.configFileUrl = setting("crossPromotion/configFileUrl");
    promo.AccountName = setting("crossPromotion/accountName");
    promo.PlayAccountUrl = setting("links/makerStorePageUrl");
    promo.AccountIcon = ContentPicture(setting("crossPromotion/accountIcon"));
    promo.AccountPromoImage = ContentPicture(setting("crossPromotion/accountPromoImage"));
    // Tested before the path is built, since joining an empty name would still give a path that is
    // not empty, namely the folder itself.
    if (const std::string video = setting("crossPromotion/accountVideo"); !video.empty())
        promo.AccountVideo = ContentFiles::Of(engine).Path(video);
    // The component's own default is passed as the fallback, so a missing or unusable setting
    // leaves the limit unchanged.
    promo.maxDescriptorBytes = Bytes(settings, "crossPromotion/maxDescriptorBytes", promo.maxDescriptorBytes);
    promo.maxImageBytes = Bytes(settings, "crossPromotion/maxImageBytes", promo.maxImageBytes);
    promo.maxVideoBytes = Bytes(settings, "crossPromotion/maxVideoBytes", promo.maxVideoBytes);
    // The full-screen player lives on the component's object, apart from the two small players
    // that sit on the picture slots.
    promo.FullscreenVideoPlayer = &object.AddComponent<VideoPlayer>();

    auto& panel = MakeImage(slot, "LoadingCrossPromotion", Rect::Fill(), Rgb(24, 30, 66, 0.95f));
    auto& frame = MakeImage(panel, "PictureFrame", Rect::At({0, 0.5f}, {14, 0}, {408, 230}), Rgb(6, 8, 20));
    // Slightly smaller than its frame, which leaves a dark border of 4 units at the sides and 2.5
    // above and below.
    auto& picture = MakePicture(frame, "Picture", Rect::Center({0, 0}, {400, 225}));
    auto& player = picture.gameObject().AddComponent<VideoPlayer>();
    auto& icon = MakePicture(panel, "Icon", Rect::At({0, 1}, {440, -18}, {96, 96}));
    // The texts start empty, as the game to show is not known while the panel is built.
    auto& title = MakeText(panel, "GameName", Rect::At({0, 1}, {548, -18}, {200, 56}), "", 28,
                           Rgb(255, 200, 40), hw::TextAnchor::MiddleLeft);
    title.bold = true;
    auto& account = MakeText(panel, "AccountName", Rect::At({0, 1}, {548, -74}, {200, 36}), "", 20,
                             Rgb(200, 205, 230), hw::TextAnchor::MiddleLeft);
    auto& button = MakeButton(panel, "InstallButton", Rect::At({0, 0}, {440, 18}, {306, 80}), "GET IT FREE",
                              Rgb(60, 170, 90));

    // Hands over the widgets last, once they all exist. The panel itself is included, so the
    // component can reach the whole block.
    promo.LoadingCrossPromotionGameObject = &panel;
    promo.LoadingVideoPlayer = &player;
    promo.LoadingImage = &picture;
    promo.LoadingScreenIcon = &icon;
    promo.LoadingGameNameText = &title;
    promo.LoadingAccountText = &account;
    promo.LoadingButton = &button;
    return promo;
}

// Adds the home panel to the component made for the loading screen, so both places work from one
// configuration. If that component is not found, it logs the fact and builds nothing, leaving the
// menu without this panel.
void BuildHomeCrossPromotion(hw::GameObject& home, hw::GameObject& canvas) {
    auto* object = canvas.FindChild("CrossPromotion");
    auto* promo = object ? object->GetComponent<CrossPromotion>() : nullptr;
    if (!promo) {
        hw::LogError("The menu has no cross-promotion for its home panel");
        return;
    }
    // Sized to sit between the coin bar and the shop button on 16:9 and on 20:9 screens alike.
    auto& panel = MakeImage(home, "HomeCrossPromotion", Rect::At({1, 0.5f}, {-30, 62}, {300, 290}),
                            Rgb(16, 20, 44, 0.85f));
    MakeText(panel, "Caption", Rect::At({0.5f, 1}, {0, -6}, {280, 26}), "MORE GAMES", 18, Rgb(200, 205, 230));
    auto& frame = MakeImage(panel, "PictureFrame", Rect::At({0.5f, 1}, {0, -34}, {256, 144}), Rgb(6, 8, 20));
    auto& picture = MakePicture(frame, "Picture", Rect::Center({0, 0}, {252, 142}));
    // On the same object as the still picture, as in the loading panel, so both use one slot.
    auto& player = picture.gameObject().AddComponent<VideoPlayer>();
    auto& title =
        MakeText(panel, "GameName", Rect::At({0.5f, 0}, {0, 70}, {280, 36}), "", 26, Rgb(255, 200, 40));
    title.bold = true;
    auto& button = MakeButton(panel, "InstallButton", Rect::At({0.5f, 0}, {0, 10}, {220, 56}), "PLAY NOW",
                              Rgb(60, 170, 90));

    // The home panel has no icon or account line, so fewer widgets are handed over than for
    // loading.
    promo->HomeCrossPromotionGameObject = &panel;
    promo->HomeVideoPlayer = &player;
    promo->HomeImage = &picture;
    promo->HomeGameNameText = &title;
    promo->HomeButton = &button;
}

}  // namespace highwire
