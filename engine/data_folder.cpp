#include "engine/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace hw {

std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/highwire";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/highwire";
    return "highwire-data";
}

bool EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        LogError("cannot create the data folder \"" + path + "\": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace hw
