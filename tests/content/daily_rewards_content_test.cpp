/*
 * Reads daily prizes through ReadRewards, from the shipped file and from small documents with one
 * damaged day, and compares the rewards kept with the log lines written. A LogLines object must
 * exist before the read, since it records only what is logged during its lifetime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_files.h"
#include "content/menu/menu_parts.h"
#include "engine/log.h"

namespace highwire::main_menu {
namespace {

using nlohmann::json;

struct LogLines {
    std::vector<std::string> lines;
    // The sink keeps a pointer to this object, so it must not be copied or moved. lines is
    // declared first and so exists before the sink is added.
    int id = hw::PlatformLog::AddSink([this](hw::LogLevel, std::string_view m) { lines.emplace_back(m); });
    ~LogLines() { hw::PlatformLog::RemoveSink(id); }
};

TEST(DailyRewardsContent, TheShippedPrizesReadCleanly) {
    ContentFiles files(DefaultContentFolder());
    LogLines log;
    const auto rewards = ReadRewards(files.Json("daily_rewards.json"));
    EXPECT_EQ(rewards.size(), 7u);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    for (const Reward& r : rewards) EXPECT_GT(r.reward, 0) << r.unit;
}

TEST(DailyRewardsContent, ADamagedDayIsSkippedOrShownWithTheCoinAndNamedInTheLog) {
    struct Case {
        const char* what;
        json day;
        size_t kept;
        const char* logged;
    };
    const Case cases[] = {
        {"a sprite that is a number", json::parse(R"({"unit":"Coins","reward":100,"sprite":7})"), 2,
         "day 2: \"sprite\" must be a text"},
        {"a prize past 32 bits", json::parse(R"({"unit":"Coins","reward":4294967296})"), 1,
         "day 2 needs a \"unit\" text and a whole \"reward\" from 0 to 100000000"},
        {"a negative prize", json::parse(R"({"unit":"Coins","reward":-500})"), 1, "day 2 needs"},
        {"a fractional prize", json::parse(R"({"unit":"Coins","reward":1.5})"), 1, "day 2 needs"},
        {"no unit", json::parse(R"({"reward":100})"), 1, "day 2 needs"},
        {"not an object", json(12), 1, "day 2 needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json doc = {{"rewards", {json::parse(R"({"unit":"Coins","reward":100})"), c.day}}};
        LogLines log;
        const auto rewards = ReadRewards(doc);
        ASSERT_EQ(rewards.size(), c.kept);
        // Holds in both outcomes, since the good day names no sprite either.
        EXPECT_EQ(rewards.back().sprite, "coin");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
}

}  // namespace
}  // namespace highwire::main_menu
