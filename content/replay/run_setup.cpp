/*
 * Turns a run's starting state into a JSON header and back. RecordingHeader writes the set-up
 * together with the preference store and the remote configuration read from the engine. On replay,
 * SetupOfHeader comes first: it checks the header and returns the set-up, and RestoreSavedState
 * then writes the saved values into the engine. The second step repeats none of the first one's
 * checks, so a header has to pass SetupOfHeader before it is restored.
 */
#include "content/replay/run_setup.h"

#include <cstdint>
#include <variant>

#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/pref_store.h"
#include "engine/remote_config.h"

namespace highwire {

using nlohmann::json;

json RecordingHeader(hw::Engine& engine, const RunSetup& setup) {
    json h;
    h["game"] = "highwire";
    h["version"] = setup.version;
    h["seed"] = setup.seed;
    h["headlessStep"] = setup.headlessStep;
    h["headless"] = setup.headless;
    h["device"] = hw::Device::PlatformName(setup.device);
    h["firstScene"] = setup.firstScene;
    h["autopilot"] = setup.autopilot;
    // Starts as an array, so a run without settings is written as [] and not as null.
    h["settings"] = json::array();
    for (const auto& [key, value] : setup.settings) h["settings"].push_back({key, value});
    json prefs = json::array();
    if (const auto* store = engine.GetService<hw::PrefStore>()) {
        for (const auto& [key, value] : store->Entries()) {
            // The type is stored as a word beside the value because JSON would not keep it: a
            // float 2.0 could come back looking like an integer preference.
            if (const int* i = std::get_if<int>(&value))
                prefs.push_back({key, "int", *i});
            else if (const float* f = std::get_if<float>(&value))
                prefs.push_back({key, "float", *f});
            else
                prefs.push_back({key, "string", std::get<std::string>(value)});
        }
    }
    h["prefs"] = std::move(prefs);
    // Starts as an object so that a game without remote values still writes {}, since
    // SetupOfHeader refuses a header whose remoteConfig is anything else.
    json remote = json::object();
    if (const auto* config = engine.GetService<hw::RemoteConfig>())
        for (const auto& [key, value] : config->values()) remote[key] = value;
    h["remoteConfig"] = std::move(remote);
    return h;
}

std::optional<RunSetup> SetupOfHeader(const json& h, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<RunSetup> {
        *error = "its header " + what;
        return std::nullopt;
    };
    if (h.value("game", std::string()) != "highwire") return fail("is not a Highwire recording");
    RunSetup s;
    try {
        s.version = h.at("version").get<std::string>();
        s.seed = h.at("seed").get<std::uint32_t>();
        s.headlessStep = h.at("headlessStep").get<float>();
        s.headless = h.at("headless").get<bool>();
        const auto device = hw::Device::ParsePlatform(h.at("device").get<std::string>());
        if (!device) return fail("names an unknown device");
        s.device = *device;
        s.firstScene = h.at("firstScene").get<std::string>();
        s.autopilot = h.at("autopilot").get<bool>();
        for (const json& pair : h.at("settings"))
            s.settings.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
        // The saved values are not part of RunSetup, but they are checked here so that a bad one
        // is reported before the store is cleared.
        for (const json& pref : h.at("prefs")) {
            const std::string type = pref.at(1).get<std::string>();
            const json& v = pref.at(2);
            // Integers are compared as 64-bit values because RestoreSavedState reads them as int:
            // 3000000000 is above 2147483647 and is refused instead of wrapping.
            const bool fits = type == "int" ? v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                                                  v.get<std::int64_t>() <= INT32_MAX
                              : type == "float" ? v.is_number()
                                                : type == "string" && v.is_string();
            if (!pref.at(0).is_string() || !fits) return fail("holds a malformed saved value");
        }
        if (!h.at("remoteConfig").is_object()) return fail("holds a malformed remote configuration");
    } catch (const json::exception& e) {
        return fail(std::string("is incomplete (") + hw::PrintableText(e.what()) + ")");
    }
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. 1/60
    // passes; 0 and 1.5 do not.
    if (!(s.headlessStep > 0.0f && s.headlessStep <= 1.0f)) return fail("has a frame step out of range");
    return s;
}

void RestoreSavedState(hw::Engine& engine, const json& h) {
    if (auto* store = engine.GetService<hw::PrefStore>()) {
        // Cleared first, or a key that the recording lacks would survive and make the replay start
        // from a different state.
        store->DeleteAll();
        for (const json& pref : h.at("prefs")) {
            const std::string key = pref.at(0).get<std::string>(), type = pref.at(1).get<std::string>();
            if (type == "int")
                store->SetInt(key, pref.at(2).get<int>());
            else if (type == "float")
                store->SetFloat(key, pref.at(2).get<float>());
            else
                store->SetString(key, pref.at(2).get<std::string>());
        }
    }
    if (auto* config = engine.GetService<hw::RemoteConfig>())
        for (const auto& [key, value] : h.at("remoteConfig").items()) config->SetValue(key, value);
}

}  // namespace highwire
