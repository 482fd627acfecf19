#pragma once
#include "menu/saved_state.h"

namespace hw {
class Engine;
}

namespace highwire {

/// Asks for a rewarded video for a purpose: with a connection, the purpose goes to "Adsid" and the
/// ad scheduler shows a video; without one, only the toast "No Internet Connction" shows.
void RequestRewardedVideo(hw::Engine& engine, RewardPurpose purpose);

}  // namespace highwire
