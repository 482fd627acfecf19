/*
 * Checks that reading JSON from text or files turns bad input into an empty result with an error
 * message, and that writing JSON copes with invalid UTF-8. JsonLimits bounds size and nesting
 * depth, and ReadJsonFile also refuses paths that are not regular files. Callers test the returned
 * value first and read the error only when it is empty.
 */
#include "engine/json_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hw {
namespace {

// Accepts bytes 0x20 to 0x7e. The unsigned type matters: as a signed char, a byte such as 0xff
// would be negative.
bool Printable(const std::string& s) {
    for (const unsigned char c : s)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}

struct Case {
    const char* what;
    std::string text;
    bool parses;
    const char* errorHas;
};

TEST(JsonReader, RefusesHostileTextWithAReadableLine) {
    // The number 1e400 is well formed but exceeds the largest double, about 1.8e308. The 100000
    // brackets must be refused by the depth limit of 64, while brackets inside a string add no
    // depth.
    const std::vector<Case> cases = {
        {"an object", R"({"a": [1, 2, {"b": "c"}]})", true, ""},
        {"a number past double", R"({"n": 1e400})", false, "malformed"},
        {"nested past the limit", std::string(100000, '[') + std::string(100000, ']'), false,
         "deeper than 64"},
        {"brackets inside strings do not nest",
         R"({"s": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true, ""},
        {"invalid UTF-8", "{\"a\": \"\xff\xfe\"}", false, "\\xFF"},
        {"raw bytes outside a string", "\x01\x02\x80garbage", false, "malformed"},
        {"truncated", R"({"a": )", false, "malformed"},
        {"empty", "", false, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto value = ParseJson(c.text, JsonLimits{}, &error);
        EXPECT_EQ(value.has_value(), c.parses) << error;
        if (!c.parses) {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
            // Errors may quote the bad input, so its raw bytes must appear escaped, as 0xff does
            // in the UTF-8 case.
            EXPECT_TRUE(Printable(error)) << error;
        }
    }
}

TEST(JsonReader, TextOverTheSizeLimitIsRefusedBeforeParsing) {
    std::string error;
    // The 2002 bytes are valid JSON, spaces and an empty object, so only the size can be the
    // reason for refusal.
    EXPECT_FALSE(
        ParseJson(std::string(2000, ' ') + "{}", JsonLimits{.maxBytes = 1000, .maxDepth = 8}, &error));
    EXPECT_NE(error.find("over the limit of 1000"), std::string::npos) << error;
}

TEST(JsonReader, FilesThatAreFoldersMissingOrTooBigAreErrorsNotExceptions) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("hw_json_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder.json");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. It holds 5002 bytes against a limit of 1000.
    std::ofstream(dir / "big.json") << "[" << std::string(5000, ' ') << "]";
    std::ofstream(dir / "good.json") << R"({"ok": true})";
    std::string error;
    EXPECT_FALSE(ReadJsonFile((dir / "folder.json").string(), JsonLimits{}, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(ReadJsonFile((dir / "missing.json").string(), JsonLimits{}, &error));
    EXPECT_FALSE(
        ReadJsonFile((dir / "big.json").string(), JsonLimits{.maxBytes = 1000, .maxDepth = 8}, &error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
    const auto good = ReadJsonFile((dir / "good.json").string(), JsonLimits{}, &error);
    ASSERT_TRUE(good);
    EXPECT_TRUE((*good)["ok"].get<bool>());
    std::filesystem::remove_all(dir);
}

TEST(JsonReader, DumpNeverThrowsOnInvalidUtf8) {
    // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one. The library's plain dump
    // throws on that, which shows that the input really tests DumpJson.
    const nlohmann::json answer = {{"error", std::string("bad \xc3\x28 byte")}};
    EXPECT_THROW((void)answer.dump(), nlohmann::json::type_error);
    std::string text;
    EXPECT_NO_THROW(text = DumpJson(answer));
    EXPECT_NE(text.find("bad"), std::string::npos);
}

}  // namespace
}  // namespace hw
