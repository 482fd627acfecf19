#include "promo/cross_promo_descriptor.h"

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/log.h"

namespace highwire {

namespace {

// A missing key reads as ""; a value of another type is a parse failure.
std::string Field(const nlohmann::json& app, const char* key) {
    auto it = app.find(key);
    if (it == app.end() || it->is_null()) return {};
    return it->get<std::string>();
}

}  // namespace

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::Parse(const std::string& text,
                                                                const std::string& listSuffix) {
    try {
        // A descriptor lists a handful of apps; a download far bigger or deeper is not one.
        std::string error;
        const std::optional<nlohmann::json> parsed =
            hw::ParseJson(text, hw::JsonLimits{1u << 20, 16}, &error);
        if (!parsed) throw std::runtime_error(error);
        const nlohmann::json& doc = *parsed;
        CrossPromoDescriptor desc;
        const auto& version = doc.at("Version");
        const bool fits =
            version.is_number_unsigned()
                ? version.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : version.is_number_integer() &&
                      version.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      version.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) throw std::runtime_error("\"Version\" is not an integer of 32 bits");
        desc.Version = version.get<int>();
        const auto& list = doc.at("AppsList" + listSuffix);
        if (!list.is_array()) throw std::runtime_error("\"AppsList" + listSuffix + "\" is not a list");
        desc.AppsCount = static_cast<int>(list.size());
        for (const auto& app : list) {
            if (!app.is_object()) throw std::runtime_error("an app of the list is not an object");
            desc.Items.push_back({Field(app, "AppTitle"), Field(app, "VideoURL"), Field(app, "IconURL"),
                                  Field(app, "LoadingImageURL"), Field(app, "Id"),
                                  Field(app, "AccountName")});
        }
        return desc;
    } catch (const std::exception& e) {
        hw::LogError(std::string("SelfCrossPromo: Json parse error (") + hw::PrintableText(e.what()) + ")");
        return std::nullopt;
    }
}

}  // namespace highwire
