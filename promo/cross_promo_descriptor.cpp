#include "promo/cross_promo_descriptor.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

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
        const auto doc = nlohmann::json::parse(text);
        CrossPromoDescriptor desc;
        const auto& version = doc.at("Version");
        if (!version.is_number_integer()) throw std::runtime_error("\"Version\" is not an integer");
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
        hw::LogError(std::string("SelfCrossPromo: Json parse error (") + e.what() + ")");
        return std::nullopt;
    }
}

}  // namespace highwire
