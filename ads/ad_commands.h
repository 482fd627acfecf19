#pragma once

namespace hw {
class Automation;
class Engine;
}  // namespace hw

namespace highwire {

/// The protocol's ad commands:
///   {"cmd":"adnet","network":N,"ready":"ready|nofill|after","after":K[,"loading":S][,"seconds":S]}
///       sets a test network's readiness (and its loading time, and the length of its ads);
///   {"cmd":"ad","action":"finish|skip|close"}  ends the ad on screen (an error when none shows);
///   {"cmd":"log"}     the diagnostic lines of AdsLoader.Log since the last call;
///   {"cmd":"events"}  the analytics events of both services since the last call, in order.
void RegisterAdCommands(hw::Automation& automation, hw::Engine& engine);

}  // namespace highwire
