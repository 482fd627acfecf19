/*
 * Loads a JSON object from disk and answers typed look-ups in it by slash-separated path. Load
 * passes the parsed object to FromJson; the getters go through Find and turn a missing key or a
 * value of the wrong type into the caller's fallback.
 */
#include "engine/settings.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "engine/json_reader.h"
#include "engine/log.h"

namespace hw {

Settings Settings::Load(const std::string& path, std::string* error) {
    // A failure gives default Settings, which hold an empty object, so later getters return their
    // fallbacks.
    auto fail = [&](const std::string& message) {
        if (error != nullptr)
            *error = message;
        else
            LogError(message);
        return Settings();
    };
    if (error != nullptr) error->clear();

    std::string readError;
    std::optional<nlohmann::json> read = ReadJsonFile(path, JsonLimits{}, &readError);
    if (!read) return fail("Settings file " + path + " " + readError);
    nlohmann::json values = std::move(*read);
    if (!values.is_object())
        return fail("Settings file " + path + " must hold a JSON object at the top level");
    return FromJson(std::move(values));
}

const nlohmann::json* Settings::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    const nlohmann::json* node = &values_;
    std::string_view rest = path;
    // Each pass resolves one name and steps into it. An empty name, as in "a//b" or "a/", gives
    // nullptr, and so does a step into anything but an object.
    while (true) {
        size_t slash = rest.find('/');
        std::string name(rest.substr(0, slash));
        if (name.empty() || !node->is_object()) return nullptr;
        auto it = node->find(name);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (slash == std::string_view::npos) return node;
        rest.remove_prefix(slash + 1);
    }
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_string() ? v->get<std::string>() : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) const {
    const nlohmann::json* v = Find(key);
    if (v == nullptr || !v->is_number_integer()) return fallback;
    auto i = v->get<int64_t>();
    // Checked as unsigned first, because the signed read wraps for values above the int64_t range:
    // 18446744073709551615 would read as -1 and pass the check below.
    if (v->is_number_unsigned() &&
        v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return fallback;
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                        : fallback;
}

}  // namespace hw
