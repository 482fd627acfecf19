/*
 * Checks how RemoteConfig lays an optional remote_config.json over built-in defaults and how its
 * typed getters answer. Each fixture test gets a directory of its own and a log sink that gathers
 * the lines above Info, so a silent fallback can be told from a reported one. A test writes the
 * override, calls Load with the defaults and the directory, then reads values and the gathered
 * warnings.
 */
#include "engine/remote_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

class RemoteConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs and neighbouring tests out of each other's
        // files; remove_all then clears whatever an aborted run with the same id left behind.
        dir_ = fs::temp_directory_path() / ("hw_remote_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sink_ = PlatformLog::AddSink([this](LogLevel level, std::string_view line) {
            // The line is only a view, so it is copied into a string that outlives the callback.
            if (level != LogLevel::Info) warnings_.emplace_back(line);
        });
        PlatformLog::SetQuiet(true);
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture is destroyed.
        PlatformLog::RemoveSink(sink_);
        PlatformLog::SetQuiet(false);
        fs::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load reads it; a second call replaces the earlier text.
    void WriteOverride(const std::string& text) { std::ofstream(dir_ / "remote_config.json") << text; }

    fs::path dir_;
    std::vector<std::string> warnings_;
    int sink_ = 0;
};

const nlohmann::json Defaults = {{"AdsSequence", "0,1,2,3"}, {"AdsAmount", 1}, {"Name", "x"}};

TEST_F(RemoteConfigTest, FileOverridesDefaultsKeyByKey) {
    WriteOverride(R"({"AdsAmount": 0, "Extra": "y"})");
    RemoteConfig config;
    config.Load(Defaults, dir_.string());
    // The fallback 5 differs from both the default 1 and the override 0, so the result tells which
    // source answered.
    EXPECT_EQ(config.GetInt("AdsAmount", 5), 0);
    EXPECT_EQ(config.GetString("AdsSequence", ""), "0,1,2,3");
    EXPECT_EQ(config.GetString("Extra", ""), "y");
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(RemoteConfigTest, MalformedOrMissingFileLeavesDefaults) {
    // The first text breaks off after a complete AdsAmount of 0, so keeping part of a failed parse
    // would show up as 0 instead of 1.
    const std::vector<std::string> bad = {R"({"AdsAmount": 0,)", "[1, 2]", "not json"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        WriteOverride(text);
        warnings_.clear();
        RemoteConfig config;
        config.Load(Defaults, dir_.string());
        EXPECT_EQ(config.GetInt("AdsAmount", 5), 1);
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find("remote_config.json"), std::string::npos) << warnings_[0];
    }
    // No file at all is the normal case: the defaults hold as before, but without a warning.
    fs::remove(dir_ / "remote_config.json");
    warnings_.clear();
    RemoteConfig config;
    config.Load(Defaults, dir_.string());
    EXPECT_EQ(config.GetInt("AdsAmount", 5), 1);
    EXPECT_TRUE(warnings_.empty());
}

// A file the game can never get past would stop every start until someone deletes it.
TEST_F(RemoteConfigTest, HostileFilesLeaveTheDefaultsAndTheGameStarts) {
    // In turn: a number too large for a double, 100000 nested arrays, a well-formed object padded
    // with 2 MiB (2 << 20 bytes), and a string that is not UTF-8. The padded one would give 0 if
    // it were accepted.
    const std::vector<std::string> hostile = {
        R"({"AdsAmount": 1e400})", std::string(100000, '[') + std::string(100000, ']'),
        R"({"AdsAmount": 0, "pad": ")" + std::string(2 << 20, 'x') + "\"}", "{\"AdsAmount\": \"\xff\xfe\"}"};
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text.substr(0, 30));
        WriteOverride(text);
        warnings_.clear();
        RemoteConfig config;
        config.Load(Defaults, dir_.string());
        EXPECT_EQ(config.GetInt("AdsAmount", 5), 1);
        EXPECT_EQ(warnings_.size(), 1u);
    }
    fs::remove(dir_ / "remote_config.json");
    // A directory under the file's name exists but cannot be read as a file, so unlike a missing
    // file it must be reported once.
    fs::create_directories(dir_ / "remote_config.json");
    warnings_.clear();
    RemoteConfig config;
    config.Load(Defaults, dir_.string());
    EXPECT_EQ(config.GetInt("AdsAmount", 5), 1);
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(RemoteConfigTest, ReadsByJsonType) {
    RemoteConfig config;
    config.Load({{"int", 42},
                 {"negative", -3},
                 {"text", "7"},
                 {"real", 1.5},
                 {"flag", true},
                 {"huge", 9000000000LL},
                 {"list", {1, 2}}},
                "");
    struct Case {
        const char* key;
        int asInt;
        std::string asString;
    };
    // GetInt takes only JSON integers that fit an int: "7" is not parsed, and 9000000000 exceeds
    // 2147483647, so both give the fallback -1. GetString also writes integers out as digits, but
    // not reals, flags or lists.
    const Case cases[] = {
        {"int", 42, "42"},       {"negative", -3, "-3"},    {"text", -1, "7"},
        {"real", -1, "default"}, {"flag", -1, "default"},   {"huge", -1, "9000000000"},
        {"list", -1, "default"}, {"absent", -1, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(config.GetString(c.key, "default"), c.asString);
    }
}

TEST_F(RemoteConfigTest, ReloadForgetsEarlierValues) {
    RemoteConfig config;
    config.SetValue("AdsAmount", 3);
    // Neither the empty defaults nor the empty directory holds AdsAmount, so finding it afterwards
    // could only mean the value set before survived.
    config.Load(nlohmann::json::object(), dir_.string());
    EXPECT_FALSE(config.Has("AdsAmount"));
}

}  // namespace
}  // namespace hw
