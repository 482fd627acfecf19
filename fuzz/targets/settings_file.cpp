#include <string>
#include <vector>

#include "ads/ad_ids.h"
#include "content/content_files.h"
#include "engine/settings.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/scratch_folder.h"

namespace highwire::fuzz {

namespace {

// Every "/" path of the shipped settings file: the keys the game reads.
void CollectPaths(const nlohmann::json& node, const std::string& prefix, std::vector<std::string>& paths) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string path = prefix.empty() ? it.key() : prefix + "/" + it.key();
        paths.push_back(path);
        CollectPaths(it.value(), path, paths);
    }
}

std::vector<std::string> ShippedPaths() {
    std::string error;
    const auto shipped = hw::Settings::Load(DefaultContentFolder() + "/settings.json", &error);
    if (!error.empty()) Broken(error);
    std::vector<std::string> paths;
    CollectPaths(shipped.json(), "", paths);
    return paths;
}

}  // namespace

// content/settings.json as the game loads it at start, then every key of the shipped file read as
// text and as a number, and the ad identifiers taken from it.
void FuzzSettingsFile(std::string_view input) {
    static const ScratchFolder content("settings_file");
    static const std::vector<std::string> paths = ShippedPaths();
    const std::string file = content.Write("settings.json", input);
    std::string error;
    const hw::Settings settings = hw::Settings::Load(file, &error);
    if (!error.empty() && !settings.json().empty()) Broken("a refused file left values behind");
    for (const std::string& path : paths) {
        settings.GetString(path);
        settings.GetInt(path);
        settings.Find(path);
    }
    AdIds::FromSettings(settings);
}

}  // namespace highwire::fuzz
