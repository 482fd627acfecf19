#pragma once
#include <string>

#include "engine/component.h"
#include "platform/ads/ad_networks.h"

namespace hw {
class Settings;
}

namespace highwire {

// The account settings of the ad networks, read by the network adapters and the native ad panel.
// One registered instance; a later one removes its own object. Fields the scene content leaves
// empty are taken from the settings file's "adIds" object.
class AdIds : public hw::Component {
  public:
    static AdIds* _instance();
    static AdIds* instance() { return _instance(); }

    std::string Network0AppId;
    std::string Network0BannerId;
    std::string Network0InterstitialId;
    std::string Network0RewardedVideoId;
    std::string Network0NativeId;
    std::string Network2GameId;
    std::string Network3AppKey;

    void Awake() override;
    /// Fills every empty field from the settings' "adIds" object.
    void FillFrom(const hw::Settings& settings);
    /// What the adapters start with.
    AdNetworkIds ForAdapters() const;
    /// The adapters' ids straight from the settings, for a game without an AdIds object.
    static AdNetworkIds FromSettings(const hw::Settings& settings);
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
