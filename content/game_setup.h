#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/device.h"

namespace hw {
class Engine;
}

namespace highwire {

struct GameOptions {
    std::string dataDir;     // empty: the platform's data folder
    std::string contentDir;  // empty: the built-in content folder
    hw::DevicePlatform device = hw::DevicePlatform::Desktop;
    bool headless = true;
    /// Values that replace those of settings.json: a "/" path and a JSON value (else a text).
    std::vector<std::pair<std::string, std::string>> settingOverrides;
};

/// Setting overrides that point every address the game fetches on its own (world clock, cross-
/// promotion) at a closed port of this machine, for tests and benchmarks that must not reach out.
inline std::vector<std::pair<std::string, std::string>> LoopbackAddresses() {
    return {{"worldClock/url", "http://127.0.0.1:9/"},
            {"crossPromotion/configFileUrl", "http://127.0.0.1:9/promo.json"}};
}

/// Opens the game's services on the engine (data folder, preference store, settings, remote
/// configuration, device, input, UI events, audio master, automation) and registers every scene.
/// Returns false with `error` set when the settings cannot be read.
bool SetUpGame(hw::Engine& engine, const GameOptions& options, std::string* error);

}  // namespace highwire
