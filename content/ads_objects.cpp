#include "content/ads_objects.h"

#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "ads/on_rewarded_complete.h"
#include "ads/push_notifications.h"
#include "ads/u_analytical.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/settings.h"

namespace highwire {

hw::GameObject& BuildAdsObjects(hw::Scene& scene) {
    auto& object = scene.CreateRoot("AdsLoader");
    object.AddComponent<AdIds>();  // fills itself from the settings when it wakes
    auto& loader = object.AddComponent<AdsLoader>();
    loader.Analyticals = &object.AddComponent<UAnalytical>();
    loader.DebugPackage = false;
    loader.SendNotifications = true;
    if (auto* settings = scene.engine().GetService<hw::Settings>()) {
        const nlohmann::json* texts = settings->Find("notifications/texts");
        if (texts && texts->is_array()) {
            loader.NotificationStrings.clear();
            for (const auto& t : *texts)
                if (t.is_string()) loader.NotificationStrings.push_back(t.get<std::string>());
        }
    }
    // On the surviving object, so every scene has a live dispatcher.
    object.AddComponent<OnRewardedComplete>();
    // Here rather than in a scene of its own: the batch takes 12 s, longer than the splash lasts
    // and longer than a player may stay in the menu, and this object outlives both.
    object.AddComponent<PushNotifications>();
    return object;
}

}  // namespace highwire
