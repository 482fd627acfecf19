/*
 * Chooses, finds and creates the folders the program works with, reporting failure through empty
 * strings or false instead of filesystem exceptions.
 */
#include "engine/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>

#include "engine/log.h"

namespace hw {

std::string DefaultDataFolder() {
    // A variable that is set but empty counts as unset, otherwise the path would start at the root
    // folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/highwire";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/highwire";
    return "highwire-data";
}

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder(base);
    // SDL hands over ownership of the string, so it is copied first and then released.
    SDL_free(base);
    return folder;
}

std::string FindBesideExecutable(const std::vector<std::string>& folders, const std::string& marker) {
    const std::string base = ExecutableFolder();
    if (base.empty()) return {};
    std::error_code ec;
    for (const auto& folder : folders) {
        const std::filesystem::path candidate = std::filesystem::path(base) / folder;
        // With the error code overload, a folder that cannot be examined counts as no match and
        // the search goes on.
        if (std::filesystem::is_regular_file(candidate / marker, ec))
            return std::filesystem::weakly_canonical(candidate, ec).string();
    }
    return {};
}

bool EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    if (ec) {
        LogError("cannot create the data folder \"" + path + "\": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace hw
