/*
 * Requests one native ad and spreads its parts over the billboard's handles. Start makes sure the
 * ad networks exist and network 0 is initialized, then RequestNativeAd creates a loader whose
 * callbacks lead back into the two Handle methods. A loaded ad fills texts, icon, stars and first
 * image; a failed one changes nothing on the panel.
 */
#include "ads/native_ad_panel.h"

#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/native_ad.h"
#include "platform/ads/network0_ads.h"

namespace highwire {

namespace {

// The main texture and the emission map both, so the picture shows whatever the lighting.
void ShowTexture(hw::MeshRenderer* renderer, const std::string& texture) {
    // An unassigned or destroyed renderer, or one without a material, is passed over, so callers
    // need no check of their own.
    if (!renderer || !renderer->material) return;
    renderer->material->SetTexture("_MainTex", texture);
    renderer->material->SetTexture("_EmissionMap", texture);
}

void SetText(const hw::Handle<hw::Text>& field, const std::string& value) {
    if (hw::Text* text = field.get()) text->text = value;
}

}  // namespace

void NativeAdPanel::Start() {
    // The ids come first: both the network set-up and the request below depend on them.
    AdIds* ids = AdIds::instance();
    if (!ids) {
        hw::LogError("NativeAdPanel: no AdIds in the scene, so no native ad is requested");
        return;
    }
    AdNetworks* networks = engine().GetService<AdNetworks>();
    // Whoever needs the networks first installs them; if the service is already there it is
    // reused, and the adapter ids are not gathered again.
    if (!networks) {
        AdNetworkIds start = ids->ForAdapters();
        networks = &AdNetworks::Install(engine(), start);
    }
    // Runs on both paths, and before the request, which relies on network 0.
    networks->network0().Initialize(ids->Network0AppId);
    RequestNativeAd();
}

void NativeAdPanel::RequestNativeAd() {
    AdIds* ids = AdIds::instance();
    // Each call makes a new loader and drops this panel's hold on the previous one. Both callbacks
    // are attached before LoadAd, so even an immediate answer finds them in place.
    adLoader = std::make_shared<NativeAdLoader>(engine(), ids ? ids->Network0NativeId : std::string());
    // The loader may outlive this panel by a callback; the handle turns such a call into nothing.
    hw::Handle<NativeAdPanel> self(this);
    adLoader->OnNativeAdLoaded = [self](NativeAdLoader& sender, const NativeAdEventArgs& args) {
        if (NativeAdPanel* panel = self.get()) panel->HandleNativeAdLoaded(sender, args);
    };
    adLoader->OnAdFailedToLoad = [self](NativeAdLoader& sender, const AdFailedToLoadEventArgs& args) {
        if (NativeAdPanel* panel = self.get()) panel->HandleNativeAdFailedToLoad(sender, args);
    };
    adLoader->LoadAd(NativeAdRequest{});
}

void NativeAdPanel::HandleNativeAdLoaded(NativeAdLoader&, const NativeAdEventArgs& args) {
    // A report without an ad leaves the panel and nativeAdLoaded as they were.
    if (!args.nativeAd) return;
    nativeAdLoaded = true;
    // Holding the ad here keeps it alive after the callback returns; Inspect reads the headline
    // and rating from it later.
    nativeAd = args.nativeAd;
    SetText(Title, nativeAd->GetHeadlineText());
    ShowTexture(IconRenderer.get(), nativeAd->GetIconTexture());
    SetText(ButtonTitle, nativeAd->GetCallToActionText());
    SetStars(nativeAd->GetStarRating());
    SetText(Store, nativeAd->GetStore());

    LTextureImages = nativeAd->GetImageTextures();
    // Texts, icon and stars are already set by now, so an ad without images, or a panel without
    // image surfaces, still shows those. In that case no image objects are registered.
    if (LTextureImages.empty() || ArrayTexture.empty()) return;
    hw::GameObject* first = ArrayTexture[0].get();
    // Only the first image is drawn, on the first object. A dead handle or an object without a
    // renderer becomes null, which ShowTexture accepts.
    ShowTexture(first ? first->GetComponent<hw::MeshRenderer>() : nullptr, LTextureImages[0]);
    std::vector<hw::GameObject*> objects;
    // Every slot goes in, dead handles as null, so the positions match ArrayTexture.
    for (const auto& object : ArrayTexture) objects.push_back(object.get());
    nativeAd->RegisterImageGameObjects(objects);
}

void NativeAdPanel::HandleNativeAdFailedToLoad(NativeAdLoader&, const AdFailedToLoadEventArgs& args) {
    // The flag governs the log line alone; a failure is not retried here.
    if (!isDebug) return;
    if (AdsLoader* loader = AdsLoader::instance())
        loader->Log("Native ad failed to load: " + args.LoadAdError);
}

void NativeAdPanel::SetStars(double num) {
    // Written as a negated comparison so that NaN lands here along with zero and negative ratings.
    // Without a usable rating the whole row is hidden instead of shown unlit.
    if (!(num > 0)) {
        for (const auto& star : Stars)
            if (hw::MeshRenderer* r = star.get()) r->gameObject().SetActive(false);
        return;
    }
    for (size_t i = 0; i < Stars.size(); ++i) {
        hw::MeshRenderer* r = Stars[i].get();
        if (!r || !r->material) continue;
        // Star i lights while i <= num: a rating of 4.0 lights five stars, 0.5 lights one.
        r->material->color = static_cast<double>(i) <= num ? StarActiveColor : StarInactiveColor;
    }
}

void NativeAdPanel::OnClick() {
    hw::LogInfo("Bilboard Button Clicked");
}

void NativeAdPanel::Inspect(hw::Inspector& in) const {
    in("IconRenderer", IconRenderer);
    in("ArrayTexture", ArrayTexture);
    in("Title", Title);
    in("ButtonTitle", ButtonTitle);
    in("Stars", Stars);
    in("Store", Store);
    in("isDebug", isDebug);
    in("nativeAdLoaded", nativeAdLoaded);
    in("LTextureImages", LTextureImages);
    // Before an ad has loaded these read as an empty headline and a rating of 0.
    in("headline", nativeAd ? nativeAd->GetHeadlineText() : std::string());
    in("starRating", nativeAd ? nativeAd->GetStarRating() : 0.0);
    in("StarActiveColor", StarActiveColor);
    in("StarInactiveColor", StarInactiveColor);
    in("adLoader", adLoader != nullptr);
    in("nativeAd", nativeAd != nullptr);
}

}  // namespace highwire
