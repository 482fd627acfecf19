/*
 * Finds the content folder and serves parsed JSON from it through one service per engine, created
 * on first use.
 */
#include "content/content_files.h"

#include <fstream>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/log.h"

namespace highwire {

const nlohmann::json& ContentFiles::Json(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    std::string error;
    std::optional<nlohmann::json> read = hw::ReadJsonFile(Path(name), hw::JsonLimits{}, &error);
    // A failed read is cached as null too, so it is logged once and not tried again.
    if (!read) hw::LogError("content file \"" + Path(name) + "\" " + error);
    nlohmann::json value = read ? std::move(*read) : nlohmann::json();
    // Map entries stay in place as others are added, so references handed out earlier remain
    // valid.
    return cache_.emplace(name, std::move(value)).first->second;
}

std::string DefaultContentFolder() {
    std::string folder =
        hw::FindBesideExecutable({"content", "../content", "../share/highwire"}, "settings.json");
    if (folder.empty()) hw::LogError("no content folder beside the program: give one with --content-dir");
    return folder;
}

ContentFiles& ContentFiles::Of(hw::Engine& engine) {
    // A service registered beforehand wins, and the default folder is then not searched for.
    if (auto* files = engine.GetService<ContentFiles>()) return *files;
    engine.SetService(std::make_shared<ContentFiles>(DefaultContentFolder()));
    return *engine.GetService<ContentFiles>();
}

}  // namespace highwire
