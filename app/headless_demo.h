#pragma once

namespace hw {
class Engine;
}

namespace highwire {

/// Without a display: plays solo level 1 with the autopilot on the headless clock and prints what
/// happens (scenes, level, count-down, checkpoints, finish, coins). Returns the process exit code.
int RunHeadlessDemo(hw::Engine& engine, double maxSeconds);

}  // namespace highwire
