#pragma once
#include <string>
#include <vector>

namespace hw {

// The app's persistent data folder: preference store, caches, analytics logs, notification records.
struct DataFolder {
    std::string path;
    std::string File(const std::string& name) const { return path.empty() ? name : path + "/" + name; }
};

/// $XDG_DATA_HOME/highwire, else ~/.local/share/highwire, else ./highwire-data.
std::string DefaultDataFolder();
/// The folder that holds the running program, with a trailing slash; empty when unknown.
std::string ExecutableFolder();
/// The first of the folders (relative to the program's folder) that holds the named file; empty when none.
std::string FindBesideExecutable(const std::vector<std::string>& folders, const std::string& marker);
/// Creates the folder and its parents; false with a log line when it cannot.
bool EnsureFolder(const std::string& path);

}  // namespace hw
