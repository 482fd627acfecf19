#include "content/content_files.h"

#include <fstream>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace highwire {

const nlohmann::json& ContentFiles::Json(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    nlohmann::json value;
    std::ifstream in(Path(name));
    if (!in) {
        hw::LogError("content file \"" + Path(name) + "\" cannot be read");
    } else {
        try {
            value = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            hw::LogError("content file \"" + Path(name) + "\" is malformed: " + e.what());
            value = nullptr;
        }
    }
    return cache_.emplace(name, std::move(value)).first->second;
}

std::string DefaultContentFolder() {
    std::string folder =
        hw::FindBesideExecutable({"content", "../content", "../share/highwire"}, "settings.json");
    if (folder.empty()) hw::LogError("no content folder beside the program: give one with --content-dir");
    return folder;
}

ContentFiles& ContentFiles::Of(hw::Engine& engine) {
    if (auto* files = engine.GetService<ContentFiles>()) return *files;
    engine.SetService(std::make_shared<ContentFiles>(DefaultContentFolder()));
    return *engine.GetService<ContentFiles>();
}

}  // namespace highwire
