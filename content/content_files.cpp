#include "content/content_files.h"

#include <fstream>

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

ContentFiles& ContentFiles::Of(hw::Engine& engine) {
    if (auto* files = engine.GetService<ContentFiles>()) return *files;
    engine.SetService(std::make_shared<ContentFiles>(HIGHWIRE_CONTENT_DIR));
    return *engine.GetService<ContentFiles>();
}

}  // namespace highwire
