#pragma once

namespace hw {
class Automation;
class Engine;
}  // namespace hw

namespace highwire {

/// The race's automation commands:
///   {"cmd":"autopilot","on":true|false}  the driver bot takes or gives back the player's car
///   {"cmd":"control","name":N,"pressed":true|false}  presses or releases the race control N of the
///       driving set of the on-screen controls: "gas", "brake", "left", "right", "handbrake", "nitro"
///   {"cmd":"network","reachable":true|false|null}  the network connection the game sees (null: the
///       device's own), so runs that need one do not depend on the machine
void RegisterRaceCommands(hw::Automation& automation, hw::Engine& engine);

}  // namespace highwire
