#pragma once

namespace hw {
class Engine;
}

namespace highwire {

// The pages the menus and the race screens link to; their addresses are settings ("links/...").
enum class GameLink { GameStorePage, MakerStorePage, PrivacyPolicy };

/// Opens the page in the browser or the store; a link that is not set is logged and not opened.
void OpenGameLink(hw::Engine& engine, GameLink link);

}  // namespace highwire
