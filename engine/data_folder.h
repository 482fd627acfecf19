#pragma once
#include <string>

namespace hw {

// The app's persistent data folder: preference store, caches, analytics logs, notification records.
struct DataFolder {
    std::string path;
    std::string File(const std::string& name) const { return path.empty() ? name : path + "/" + name; }
};

/// $XDG_DATA_HOME/highwire, else ~/.local/share/highwire, else ./highwire-data.
std::string DefaultDataFolder();
/// Creates the folder and its parents; false with a log line when it cannot.
bool EnsureFolder(const std::string& path);

}  // namespace hw
