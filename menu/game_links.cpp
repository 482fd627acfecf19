/*
 * Opens store and web pages whose addresses come from the settings. Both public functions check
 * and log what is missing, then hand a complete address to Open, which passes it to the device
 * service.
 */
#include "menu/game_links.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace highwire {

namespace {

void Open(hw::Engine& engine, const std::string& url) {
    auto* device = engine.GetService<hw::Device>();
    if (!device) {
        hw::LogError("links: no device service; the link is not opened");
        return;
    }
    device->OpenURL(url);
}

}  // namespace

void OpenStorePage(hw::Engine& engine, const std::string& applicationId) {
    auto* settings = engine.GetService<hw::Settings>();
    // Missing settings give an empty address, so the test below covers both cases.
    const std::string page = settings ? settings->GetString("links/storeAppPageUrl") : std::string();
    if (page.empty() || applicationId.empty()) {
        hw::LogWarning("links: the store page address or the app's id is not set; the store is not opened");
        return;
    }
    Open(engine, page + applicationId);
}

void OpenGameLink(hw::Engine& engine, GameLink link) {
    auto* settings = engine.GetService<hw::Settings>();
    if (!settings) {
        hw::LogError("links: no settings; the link is not opened");
        return;
    }
    std::string url;
    switch (link) {
        case GameLink::GameStorePage:
            // Returns at once because OpenStorePage does its own checks, logging and opening.
            OpenStorePage(engine, settings->GetString("applicationId"));
            return;
        case GameLink::MakerStorePage:
            url = settings->GetString("links/makerStorePageUrl");
            break;
        case GameLink::PrivacyPolicy:
            url = settings->GetString("links/privacyPolicyUrl");
            break;
    }
    // Catches an unset address and also a link value that matches no case, as url then stays
    // empty.
    if (url.empty()) {
        hw::LogWarning("links: the link is not set in the settings");
        return;
    }
    Open(engine, url);
}

}  // namespace highwire
