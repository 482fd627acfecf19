#include "menu/game_links.h"

#include <string>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace highwire {

void OpenGameLink(hw::Engine& engine, GameLink link) {
    auto* settings = engine.GetService<hw::Settings>();
    auto* device = engine.GetService<hw::Device>();
    if (!settings || !device) {
        hw::LogError("links: no settings or device service; the link is not opened");
        return;
    }
    std::string url;
    switch (link) {
        case GameLink::GameStorePage:
            // The store page of this game is the store's app page address followed by the game's id.
            url = settings->GetString("links/storeAppPageUrl") + settings->GetString("applicationId");
            break;
        case GameLink::MakerStorePage:
            url = settings->GetString("links/makerStorePageUrl");
            break;
        case GameLink::PrivacyPolicy:
            url = settings->GetString("links/privacyPolicyUrl");
            break;
    }
    if (url.empty()) {
        hw::LogWarning("links: the link is not set in the settings");
        return;
    }
    device->OpenURL(url);
}

}  // namespace highwire
