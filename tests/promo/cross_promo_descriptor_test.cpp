/*
 * Checks CrossPromoDescriptor::Parse, which turns JSON text and a platform suffix into a
 * descriptor or into nothing. One test reads a text with two platform lists and compares order,
 * count and absent fields. The other feeds texts that must be refused and expects one logged error
 * for each, caught by a log sink of its own.
 */
#include "promo/cross_promo_descriptor.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace highwire {
namespace {

TEST(CrossPromoDescriptor, ReadsThePlatformsListInOrderWithMissingKeysEmpty) {
    const std::string text = R"({"Version": 4,
        "AppsList-Android": [{"AppTitle": "A", "VideoURL": "-", "IconURL": "http://x/i.png", "Id": "com.a"},
                             {"AppTitle": "B", "AccountName": "Maker", "LoadingImageURL": "http://x/p.png"}],
        "AppsList-iOS": [{"AppTitle": "C", "Id": "id1"}]})";
    struct Case {
        const char* suffix;
        std::vector<std::string> titles;
    };
    for (const auto& c : {Case{"-Android", {"A", "B"}}, Case{"-iOS", {"C"}}}) {
        SCOPED_TRACE(c.suffix);
        const auto desc = CrossPromoDescriptor::Parse(text, c.suffix);
        ASSERT_TRUE(desc);
        EXPECT_EQ(desc->Version, 4);
        // The text holds no such number; it has to equal the items read, 2 for Android and 1 for
        // iOS.
        EXPECT_EQ(desc->AppsCount, static_cast<int>(c.titles.size()));
        ASSERT_EQ(desc->Items.size(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(desc->Items[i].AppTitle, c.titles[i]);
    }
    const auto android = *CrossPromoDescriptor::Parse(text, "-Android");
    // A "-" is passed on as it stands, while an absent key becomes an empty string.
    EXPECT_EQ(android.Items[0].VideoURL, "-");
    EXPECT_EQ(android.Items[0].LoadingImageURL, "");
    EXPECT_EQ(android.Items[0].AccountName, "");
    EXPECT_EQ(android.Items[1].Id, "");
    EXPECT_EQ(android.Items[1].AccountName, "Maker");
}

TEST(CrossPromoDescriptor, AnyFailureLogsTheParseErrorAndGivesNothing) {
    std::vector<std::string> errors;
    hw::PlatformLog::SetQuiet(true);
    const int sink = hw::PlatformLog::AddSink([&](hw::LogLevel level, std::string_view m) {
        if (level == hw::LogLevel::Error) errors.emplace_back(m);
    });
    const std::string apps = "{\"Version\":1,\"AppsList-Android\":[]}";
    // Each text breaks one expectation, such as a fractional version or a list that is an object.
    // 4294967296 is 2^32 and would wrap to 0 in 32 bits; 18446744073709551615 would become -1. The
    // padded text is refused for its more than 2 MiB of spaces alone.
    const std::vector<std::string> texts = {
        "",
        "[]",
        "{\"Version\":1}",
        "{\"Version\":1.5,\"AppsList-Android\":[]}",
        "{\"Version\":1,\"AppsList-Android\":{}}",
        "{\"Version\":1,\"AppsList-Android\":[3]}",
        "{\"Version\":1,\"AppsList-Android\":[{\"Id\":[1]}]}",
        "{\"Version\":4294967296,\"AppsList-Android\":[]}",
        "{\"Version\":18446744073709551615,\"AppsList-Android\":[]}",
        apps + std::string(2u << 20, ' '),
        "{\"Version\":1,\"AppsList-Android\":[" + std::string(5000, '[') + std::string(5000, ']') + "]}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        errors.clear();
        EXPECT_FALSE(CrossPromoDescriptor::Parse(text, "-Android"));
        ASSERT_EQ(errors.size(), 1u);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind("SelfCrossPromo: Json parse error", 0), 0u) << errors[0];
    }
    // The sink holds a reference to errors and must go before that vector does.
    hw::PlatformLog::RemoveSink(sink);
    hw::PlatformLog::SetQuiet(false);
}

}  // namespace
}  // namespace highwire
