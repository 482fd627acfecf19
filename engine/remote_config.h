#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace hw {

// Remotely tunable values read with a default. Values come from the settings' "remoteConfig"
// object, overridden by remote_config.json in the data folder (a fetched copy is cached there).
class RemoteConfig {
  public:
    RemoteConfig() = default;
    /// Loads defaults, then the data folder's file; a malformed file is logged and ignored.
    void Load(const nlohmann::json& defaults, const std::string& dataDir);
    int GetInt(const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetValue(const std::string& key, nlohmann::json value);  // tools and tests
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, nlohmann::json>& values() const { return values_; }

  private:
    std::map<std::string, nlohmann::json> values_;
};

}  // namespace hw
