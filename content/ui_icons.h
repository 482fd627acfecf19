#pragma once

namespace hw {
class SpriteLibrary;
}

namespace highwire {

/// Adds the game's icons (arrows, coins, locks, controls, menu symbols) to the sprite library.
void AddGameIcons(hw::SpriteLibrary& sprites);

}  // namespace highwire
