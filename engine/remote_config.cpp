/*
 * Builds one key-to-JSON map from two layers, the given defaults and then remote_config.json, and
 * reads typed values from it. A file that is absent, unreadable or not an object leaves the
 * defaults standing. The getters fall back to the caller's default when a key is missing or its
 * value does not convert.
 */
#include "engine/remote_config.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/json_reader.h"
#include "engine/log.h"

namespace hw {

void RemoteConfig::Load(const nlohmann::json& defaults, const std::string& dataDir) {
    // Loading starts over, so values put in by SetValue before this are dropped.
    values_.clear();
    if (defaults.is_object()) {
        for (auto it = defaults.begin(); it != defaults.end(); ++it) values_[it.key()] = it.value();
    } else if (!defaults.is_null()) {
        LogWarning("Remote configuration defaults are not a JSON object; ignoring them");
    }
    if (dataDir.empty()) return;

    const std::string file = (std::filesystem::path(dataDir) / "remote_config.json").string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    const std::optional<nlohmann::json> read =
        ReadJsonFile(file, JsonLimits{.maxBytes = 1u << 20, .maxDepth = 16}, &error);
    if (!read) {
        LogWarning("Remote configuration " + file + " " + error + "; using the defaults");
        return;
    }
    const nlohmann::json& overrides = *read;
    if (!overrides.is_object()) {
        LogWarning("Remote configuration " + file + " is not a JSON object and is ignored");
        return;
    }
    // Overrides replace whole top-level values. A default of {"a": {"x": 1, "y": 2}} overridden by
    // {"a": {"x": 5}} leaves a without y.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) values_[it.key()] = it.value();
}

int RemoteConfig::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const nlohmann::json& v = it->second;
    // Must come first: is_number_integer() is also true for unsigned numbers, and a huge one read
    // as int64_t could turn negative and pass the range test.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                           : defaultValue;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        bool fits = i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(i) : defaultValue;
    }
    return defaultValue;
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const nlohmann::json& v = it->second;
    if (v.is_string()) return v.get<std::string>();
    // An integer 42 reads as "42", while fractions, booleans, objects and null give the default.
    if (v.is_number_integer()) return v.dump();
    return defaultValue;
}

void RemoteConfig::SetValue(const std::string& key, nlohmann::json value) {
    values_[key] = std::move(value);
}

}  // namespace hw
