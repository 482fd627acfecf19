#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device.h"

namespace hw {
class Engine;
}

namespace highwire {

// How a run was started: what a replay needs, beside the saved state, to start it the same way.
struct RunSetup {
    std::string version;  // the game's version that recorded it
    std::uint32_t seed = 0;
    float headlessStep = 1.0f / 60.0f;
    bool headless = true;  // how it was recorded; a replay always runs headless
    hw::DevicePlatform device = hw::DevicePlatform::Desktop;
    std::string firstScene = "Splash";
    bool autopilot = false;
    std::vector<std::pair<std::string, std::string>> settings;  // --setting KEY=VALUE, in order
};

/// The tape's header: the set-up, the whole preference store and the remote configuration in force.
nlohmann::json RecordingHeader(hw::Engine& engine, const RunSetup& setup);
/// The set-up of a header, or nullopt with `error` set when the header is not one this game wrote.
std::optional<RunSetup> SetupOfHeader(const nlohmann::json& header, std::string* error);
/// Puts the header's preference store and remote configuration into a freshly set-up game.
void RestoreSavedState(hw::Engine& engine, const nlohmann::json& header);

}  // namespace highwire
