#pragma once
#include <optional>
#include <string>

#include "race/ghost_run.h"

namespace highwire {

/// Where the ghost of a level and mode lives inside the data folder.
std::string GhostFileName(GameMode mode, int level);
/// Writes a temporary file beside `path` and renames it into place; false with a log line on failure.
bool WriteGhostFile(const std::string& path, const GhostRun& run);
/// The ghost in `path`, or none: a missing file silently, a damaged or foreign one with a log line.
std::optional<GhostRun> ReadGhostFile(const std::string& path, const GhostExpect& expect);

}  // namespace highwire
