/*
 * Checks how Settings loads a JSON file, reports a bad one and looks values up by slash-separated
 * path, and then that the shipped settings file holds what the game needs. SettingsTest gives each
 * of its tests an own folder to write small files into. Load reports through the error string,
 * which is empty after success, so the tests look at it before they trust the values.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "content/content_files.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// The folder lives from SetUp to TearDown, so a path returned by Write is good only within one
// test.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("hw_settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was cut short may have left a folder with the same name, and its
        // files could make the missing-file case find something.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary that is closed at the end of this statement, so the text is in
        // the file before the path is handed to Load.
        std::ofstream(path) << text;
        return path;
    }
    fs::path dir_;
};

TEST_F(SettingsTest, BadFilesGiveAnErrorNamingFileAndProblem) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file is not written
        const char* problem;
    };
    const Case cases[] = {
        {"missing.json", nullptr, "missing"},
        {"trailing_comma.json", "{\n  \"a\": 1,\n}\n", "line 3"},
        {"unterminated.json", "{\"links\": {\"privacyPolicyUrl\": \"https://x", "parse error"},
        {"array.json", "[1, 2]", "JSON object"},
        {"empty.json", "", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.text != nullptr ? Write(c.name, c.text) : (dir_ / c.name).string();
        // Starts with old text so that a Load which leaves the string alone is noticed; "stale"
        // contains neither the path nor the problem.
        std::string error = "stale";
        Settings settings = Settings::Load(path, &error);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The trailing comma file has a good "a" before its error, so this also shows that nothing
        // read before a failure is kept.
        EXPECT_EQ(settings.Find("a"), nullptr);
    }
}

TEST_F(SettingsTest, FindWalksNestedObjects) {
    std::string error = "stale";
    Settings settings = Settings::Load(
        Write("ok.json", R"({"ads": {"admob": {"bannerId": "b-1", "count": 3}}, "top": "t", "list": [1]})"),
        &error);
    EXPECT_EQ(error, "");
    struct Case {
        const char* path;
        const char* asString;  // nullptr: not found
    };
    // Each part of a path has to name a key of an object. Stepping into the string at "top",
    // indexing the array with "list/0", and the empty parts in "ads//bannerId" and "ads/admob/"
    // all give null.
    const Case cases[] = {
        {"ads/admob/bannerId", "b-1"},
        {"top", "t"},
        {"ads/admob/missing", nullptr},
        {"top/deeper", nullptr},
        {"ads//bannerId", nullptr},
        {"", nullptr},
        {"list/0", nullptr},
        {"ads/admob/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const nlohmann::json* found = settings.Find(c.path);
        if (c.asString == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, c.asString);
        }
    }
    EXPECT_EQ(settings.GetString("ads/admob/bannerId"), "b-1");
    EXPECT_EQ(settings.GetInt("ads/admob/count"), 3);
    // A value of the wrong type counts as absent: the text "b-1" read as a number gives -1, and
    // the number 3 read as text gives "fallback".
    EXPECT_EQ(settings.GetInt("ads/admob/bannerId", -1), -1);
    EXPECT_EQ(settings.GetString("ads/admob/count", "fallback"), "fallback");
}

// The shipped settings must parse and carry every address the game opens or fetches.
TEST(ShippedSettings, ParseAndHoldTheGamesAddresses) {
    std::string error;
    Settings settings = Settings::Load(highwire::DefaultContentFolder() + "/settings.json", &error);
    ASSERT_EQ(error, "");
    for (const char* key : {"applicationId", "productName", "links/makerStorePageUrl",
                            "links/storeAppPageUrl", "links/privacyPolicyUrl", "worldClock/url",
                            "crossPromotion/configFileUrl", "remoteConfig/AdsSequence"}) {
        EXPECT_FALSE(settings.GetString(key).empty()) << key;
    }
    const nlohmann::json* texts = settings.Find("notifications/texts");
    ASSERT_NE(texts, nullptr);
    // The count is exact, so adding or removing a notification text means changing this number
    // too.
    EXPECT_EQ(texts->size(), 7u);
    const nlohmann::json* ids = settings.Find("adIds");
    ASSERT_NE(ids, nullptr);
    for (const char* field :
         {"Network0AppId", "Network0BannerId", "Network0InterstitialId", "Network0RewardedVideoId",
          "Network0NativeId", "Network2GameId", "Network3AppKey"}) {
        // Only the presence of the key is checked, so an id may be left blank.
        EXPECT_TRUE(ids->contains(field)) << field;
    }
}

}  // namespace
}  // namespace hw
