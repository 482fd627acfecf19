#pragma once

namespace hw {
class Automation;
class Engine;
}  // namespace hw

namespace highwire {

/// `{"cmd":"notifications"}`: the channels and scheduled notifications the device's service holds.
void RegisterNotificationCommands(hw::Automation& automation, hw::Engine& engine);

}  // namespace highwire
