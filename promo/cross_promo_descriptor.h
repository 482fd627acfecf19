#pragma once
#include <optional>
#include <string>
#include <vector>

namespace highwire {

// One promoted app of the descriptor; a key missing from its object reads as "".
struct AppItem {
    std::string AppTitle;
    std::string VideoURL;  // "-": none
    std::string IconURL;
    std::string LoadingImageURL;
    std::string Id;
    std::string AccountName;
};

// The cross-promotion descriptor: its version and the promoted apps of this platform, in list order.
struct CrossPromoDescriptor {
    int Version = 0;
    int AppsCount = 0;
    std::vector<AppItem> Items;

    /// Reads the descriptor text, taking the list "AppsList" + `listSuffix` ("-Android", "-iOS").
    /// Any failure logs "SelfCrossPromo: Json parse error" (with the reason) and gives nothing.
    static std::optional<CrossPromoDescriptor> Parse(const std::string& text, const std::string& listSuffix);
};

}  // namespace highwire
