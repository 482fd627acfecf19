#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/device.h"

namespace highwire {

struct CommandLine {
    bool headless = false;
    bool autopilot = false;
    std::string script;  // automation protocol file; "-" stdin (headless: also when empty and unbounded)
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;  // PNG of the last frame of a bounded run
    std::string scene;       // first scene instead of the splash (tools and tests)
    std::string record;      // the run is recorded to this file
    std::string replay;      // a recording to play back headless
    hw::DevicePlatform device = hw::DevicePlatform::Desktop;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<std::uint32_t> seed;
    std::vector<std::pair<std::string, std::string>> settings;  // --setting KEY=VALUE, in order
    bool help = false;
    bool version = false;
};

/// Parses the arguments; on a bad argument returns nullopt with `error` set.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* UsageText();
/// The keys and gamepad buttons that drive the car and the menus.
const char* ControlsText();

}  // namespace highwire
