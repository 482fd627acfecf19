#pragma once
#include <string>

namespace hw {
class Engine;
}

namespace highwire {

// The pages the menus and the race screens link to; their addresses are settings ("links/...").
enum class GameLink { GameStorePage, MakerStorePage, PrivacyPolicy };

/// Opens the page in the browser or the store; a link that is not set is logged and not opened.
void OpenGameLink(hw::Engine& engine, GameLink link);

/// Opens an app's page in the store: the store's app page address followed by the app's id (already
/// fit for an address). This game's page is the one of its "applicationId".
void OpenStorePage(hw::Engine& engine, const std::string& applicationId);

}  // namespace highwire
