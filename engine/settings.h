#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hw {

// content/settings.json: addresses, ad identifiers, application id, notification texts.
// No secret is built into code.
class Settings {
public:
    /// Reads the file; on a missing or malformed file, `error` names the file and the problem.
    static Settings Load(const std::string& path, std::string* error);
    static Settings FromJson(nlohmann::json values) {
        Settings s;
        s.values_ = std::move(values);
        return s;
    }
    /// Keys may be "/"-separated paths as for Find; a value of another type gives the fallback.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    /// A value by a "/"-separated path, e.g. "ads/admob/bannerId".
    const nlohmann::json* Find(const std::string& path) const;
    const nlohmann::json& json() const { return values_; }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace hw
