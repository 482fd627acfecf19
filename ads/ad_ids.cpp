/*
 * Holds one registered set of ad network ids and hands it to the adapters as a plain struct. Ids
 * already present on the component win, and Awake fills only the empty ones from the settings, so
 * ForAdapters gives the full set only after Awake has run. FromSettings does the same fill on a
 * temporary object that is never registered.
 */
#include "ads/ad_ids.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/settings.h"

namespace highwire {

AdIds* AdIds::_instance() {
    return hw::Engine::HasCurrent() ? hw::Engine::Current().GetInstance<AdIds>() : nullptr;
}

void AdIds::Awake() {
    // A later instance returns before SetInstance, so the first one stays registered.
    if (AdIds* live = engine().GetInstance<AdIds>(); live && live != this) {
        engine().Destroy(&gameObject());
        return;
    }
    engine().SetInstance<AdIds>(this);
    if (auto* settings = engine().GetService<hw::Settings>()) FillFrom(*settings);
}

void AdIds::FillFrom(const hw::Settings& settings) {
    auto fill = [&](std::string& field, const char* name) {
        if (!field.empty()) return;
        // A missing or non-string entry leaves the field empty without an error.
        const nlohmann::json* value = settings.Find(std::string("adIds/") + name);
        if (value && value->is_string()) field = value->get<std::string>();
    };
    fill(Network0AppId, "Network0AppId");
    fill(Network0BannerId, "Network0BannerId");
    fill(Network0InterstitialId, "Network0InterstitialId");
    fill(Network0RewardedVideoId, "Network0RewardedVideoId");
    fill(Network0NativeId, "Network0NativeId");
    fill(Network2GameId, "Network2GameId");
    fill(Network3AppKey, "Network3AppKey");
}

AdNetworkIds AdIds::ForAdapters() const {
    // The values are positional and must follow the member order of AdNetworkIds; two swapped
    // strings would still compile. Network0NativeId is not among them.
    return AdNetworkIds{Network0AppId,           Network0BannerId, Network0InterstitialId,
                        Network0RewardedVideoId, Network2GameId,   Network3AppKey};
}

AdNetworkIds AdIds::FromSettings(const hw::Settings& settings) {
    AdIds ids;
    ids.FillFrom(settings);
    return ids.ForAdapters();
}

void AdIds::Inspect(hw::Inspector& in) const {
    in("Network0AppId", Network0AppId);
    in("Network0BannerId", Network0BannerId);
    in("Network0InterstitialId", Network0InterstitialId);
    in("Network0RewardedVideoId", Network0RewardedVideoId);
    in("Network0NativeId", Network0NativeId);
    in("Network2GameId", Network2GameId);
    in("Network3AppKey", Network3AppKey);
}

}  // namespace highwire
