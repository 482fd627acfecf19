#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace hw {
class Engine;
}

namespace highwire {

// The content folder (levels, cars, tips, settings) and the JSON files read from it, each read once.
/// The game's content folder: beside the program when run from a build folder ("content", made by the
/// build), or "../share/highwire" when installed; empty with a log line when neither holds it.
std::string DefaultContentFolder();

class ContentFiles {
  public:
    explicit ContentFiles(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    /// The parsed file, or null JSON after a clear log line when it is missing or malformed.
    const nlohmann::json& Json(const std::string& name);

    /// The engine's content files (a service set up by SetUpGame, or the source tree's content folder).
    static ContentFiles& Of(hw::Engine& engine);

  private:
    std::string folder_;
    std::map<std::string, nlohmann::json> cache_;
};

}  // namespace highwire
