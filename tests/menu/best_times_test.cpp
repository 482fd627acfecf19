/*
 * Checks how best runs are compared, saved as text in a preference store and read back, and how
 * times and splits are worded for the player. The store is also written directly in places, to pin
 * down the saved format and to see damaged text rejected.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/pref_store.h"
#include "menu/best_times.h"

namespace {

using highwire::BestTimes;
using highwire::GameMode;
using highwire::RunTimes;

TEST(BestTimes, FasterRunReplacesTheBestAndItsSplitsSlowerOrEqualDoesNot) {
    hw::PrefStore store("");
    BestTimes bests(store);
    EXPECT_FALSE(bests.Best(GameMode::Solo, 3));
    EXPECT_TRUE(bests.Offer(GameMode::Solo, 3, {40.0f, {10.0f, 25.0f}}));
    EXPECT_TRUE(bests.Offer(GameMode::Solo, 3, {38.5f, {9.5f, -1.0f}}));
    // Only the total time is compared. An equal time is refused even with better splits, so the
    // earlier run keeps its record.
    EXPECT_FALSE(bests.Offer(GameMode::Solo, 3, {38.5f, {1.0f, 2.0f}}));
    EXPECT_FALSE(bests.Offer(GameMode::Solo, 3, {41.0f, {1.0f, 2.0f}}));
    auto best = bests.Best(GameMode::Solo, 3);
    ASSERT_TRUE(best);
    EXPECT_FLOAT_EQ(best->time, 38.5f);
    ASSERT_EQ(best->splits.size(), 2u);
    EXPECT_FLOAT_EQ(best->splits[0], 9.5f);
    EXPECT_LT(best->splits[1], 0.0f);  // not passed in that run
    // Each mode and level keeps its own, under keys of its own.
    EXPECT_FALSE(bests.Best(GameMode::Race, 3));
    EXPECT_FALSE(bests.Best(GameMode::Solo, 4));
    // The time comes first, then a semicolon and the splits with commas between them. The split of
    // -1 is written as nothing, which leaves the trailing comma.
    EXPECT_EQ(store.GetString("BestRunSingle_3"), "38.500;9.500,");
    EXPECT_EQ(BestTimes::Key(GameMode::Race, 12), "BestRun_12");
}

TEST(BestTimes, DamagedSavedValuesCountAsNoBest) {
    hw::PrefStore store("");
    BestTimes bests(store);
    // Among these are a missing semicolon, a negative time, a split of 60 in a run of 50, a second
    // semicolon and a leading space.
    for (const char* text :
         {"abc", "12.0", "-3;", "nan;", "inf;1", "50;10,x", "50;60", "1e9;", "40;10;20", " 40;"}) {
        store.SetString("BestRunSingle_1", text);
        EXPECT_FALSE(bests.Best(GameMode::Solo, 1)) << text;
        // A damaged best is beaten by any real run.
        EXPECT_TRUE(bests.Offer(GameMode::Solo, 1, {99.0f, {}})) << text;
    }
    // An empty entry between commas is a split that was not passed, not damage, so three splits
    // are read.
    store.SetString("BestRunSingle_1", "50;1,,2");
    ASSERT_TRUE(bests.Best(GameMode::Solo, 1));
    EXPECT_EQ(bests.Best(GameMode::Solo, 1)->splits.size(), 3u);
    // Zero is below the saved 50 and would win a plain comparison, so it has to be refused
    // separately.
    EXPECT_FALSE(bests.Offer(GameMode::Solo, 1, {0.0f, {}})) << "no time is no run";
}

TEST(BestTimes, TimesAndSplitsReadAsAPlayerSeesThem) {
    // Rounding to hundredths comes before the split into minutes: 59.999 becomes 60.00 and carries
    // to 1:00.00. Negative times read as zero.
    struct Case {
        float seconds;
        const char* time;
    } times[] = {{0.0f, "0:00.00"},  {9.5f, "0:09.50"},    {41.524f, "0:41.52"},
                 {65.0f, "1:05.00"}, {59.999f, "1:00.00"}, {-2.0f, "0:00.00"}};
    for (const auto& c : times) EXPECT_EQ(highwire::FormatRaceTime(c.seconds), c.time) << c.seconds;
    // The sign follows the rounded text, so 0.004 gives 0.00 and sign 0. The minus is the
    // character U+2212, not a hyphen.
    struct Split {
        float delta;
        const char* text;
        int sign;
    } splits[] = {{0.42f, "+0.42", 1},  {-1.1f, "\u22121.10", -1}, {0.004f, "0.00", 0},
                  {-0.004f, "0.00", 0}, {12.345f, "+12.35", 1},    {-0.01f, "\u22120.01", -1}};
    for (const auto& c : splits) {
        EXPECT_EQ(highwire::FormatSplit(c.delta), c.text) << c.delta;
        EXPECT_EQ(highwire::SplitSign(c.delta), c.sign) << c.delta;
    }
}

TEST(BestTimes, GhostAndSplitsShowUntilSwitchedOff) {
    hw::PrefStore store("");
    // The keys record that something is switched off, so a store without them shows both.
    EXPECT_TRUE(highwire::GhostShown(store));
    EXPECT_TRUE(highwire::SplitsShown(store));
    store.SetInt(highwire::keys::GhostOff, 1);
    store.SetInt(highwire::keys::SplitsOff, 1);
    EXPECT_FALSE(highwire::GhostShown(store));
    EXPECT_FALSE(highwire::SplitsShown(store));
}

}  // namespace
