#pragma once

namespace hw {
class Engine;
}

namespace highwire {

/// Said once, in a toast, when progress stops reaching the preference store's file.
inline constexpr const char* ProgressNotSaved =
    "Progress is not being saved: the storage is full or read-only";
/// How often, in unscaled seconds, the store tries to write the changes it holds in memory.
inline constexpr float SaveRetrySeconds = 5.0f;

/// Watches the engine's preference store each frame: the first time it is not saving, the player is
/// told in a long toast; while it is not saving, it retries every SaveRetrySeconds.
void WatchSaving(hw::Engine& engine);

}  // namespace highwire
