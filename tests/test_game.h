#pragma once
// The game's services on a test's engine, on a data folder of the test's own.
#include <filesystem>

#include <gtest/gtest.h>

#include "content/game_setup.h"
#include "engine/device.h"
#include "engine/engine.h"

namespace testpaths {

/// A headless game on `dataDir` whose own fetches (world clock, cross-promotion) reach only a
/// closed loopback port, so no test ever leaves the machine.
inline highwire::GameOptions TestGameOptions(const std::filesystem::path& dataDir,
                                             hw::DevicePlatform device = hw::DevicePlatform::Desktop) {
    highwire::GameOptions options;
    options.dataDir = dataDir.string();
    options.device = device;
    options.settingOverrides = highwire::LoopbackAddresses();
    return options;
}

/// Sets the game up on `engine`; a failure fails the running test.
inline bool SetUpTestGame(hw::Engine& engine, const highwire::GameOptions& options) {
    std::string error;
    const bool ok = highwire::SetUpGame(engine, options, &error);
    if (!ok) ADD_FAILURE() << "the game did not set up: " << error;
    return ok;
}

}  // namespace testpaths
