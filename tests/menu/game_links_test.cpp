/*
 * Checks which web address each menu link opens, using a device that keeps a list of the addresses
 * it was asked for. Store pages are built from the configured address plus an application id; the
 * other links are opened as configured. An empty part means that nothing is opened.
 */
#include "menu/game_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace highwire {
namespace {

// A fresh engine and device for each case, so openedUrls holds only what that case opened.
struct Links {
    hw::Engine engine;
    std::shared_ptr<hw::Device> device = std::make_shared<hw::Device>(hw::DevicePlatform::Desktop, true);

    explicit Links(const std::string& storePage) {
        engine.SetService(device);
        // Only the store address varies between cases. The privacy address is empty in all of them
        // and serves as the unset link.
        engine.SetService(std::make_shared<hw::Settings>(
            hw::Settings::FromJson({{"applicationId", "com.example.game"},
                                    {"links",
                                     {{"storeAppPageUrl", storePage},
                                      {"makerStorePageUrl", "https://play.example/dev?id=7"},
                                      {"privacyPolicyUrl", ""}}}})));
    }
};

TEST(GameLinks, EachLinkOpensItsPageAndAnUnsetOneNothing) {
    struct Case {
        GameLink link;
        const char* storePage;
        std::vector<std::string> opened;
    };
    // With an empty store address nothing may open, not even the bare id "com.example.game".
    for (const Case& c : {Case{GameLink::GameStorePage,
                               "https://play.example/details?id=",
                               {"https://play.example/details?id=com.example.game"}},
                          Case{GameLink::GameStorePage, "", {}},
                          Case{GameLink::MakerStorePage,
                               "https://play.example/details?id=",
                               {"https://play.example/dev?id=7"}},
                          Case{GameLink::PrivacyPolicy, "https://play.example/details?id=", {}}}) {
        Links links(c.storePage);
        OpenGameLink(links.engine, c.link);
        EXPECT_EQ(links.device->openedUrls(), c.opened) << static_cast<int>(c.link) << " " << c.storePage;
    }
}

TEST(GameLinks, AnotherAppsStorePageUsesTheSameStoreAddress) {
    Links links("https://play.example/details?id=");
    OpenStorePage(links.engine, "com.maker.other");
    // An empty id must not open the store address without an app, so the list below holds a single
    // entry.
    OpenStorePage(links.engine, "");
    EXPECT_EQ(links.device->openedUrls(),
              std::vector<std::string>{"https://play.example/details?id=com.maker.other"});
}

}  // namespace
}  // namespace highwire
