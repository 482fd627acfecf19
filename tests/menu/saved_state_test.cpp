/*
 * Checks the rules kept over the preference store: first-run defaults, keys chosen by game mode,
 * unlock progress, the coin balance and the pending reward. Most tests write raw keys into a new
 * store, act through SavedState or a free function, and read the raw keys back, so the key layout
 * is checked along with the behaviour. Table-driven tests build a store per row, so no row sees
 * values left by another. The last test starts from an engine instead and checks how the store
 * itself comes into being.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/engine.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"

namespace {

using namespace highwire;

TEST(SavedState, FirstRunWritesTheSevenKeysOnceAndLeavesTheRestAbsent) {
    hw::PrefStore prefs("");
    EXPECT_TRUE(RunFirstRunInitialisation(prefs));
    EXPECT_EQ(prefs.GetInt(keys::UnlockLevel), 1);
    EXPECT_EQ(prefs.GetInt(keys::UnlockLevelSingle), 1);
    EXPECT_EQ(prefs.GetInt(keys::Onetime), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat(keys::Volume), 1.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat(keys::SoundFX), 1.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat(keys::Gyro), 0.313f);
    EXPECT_EQ(prefs.GetInt(keys::QualitySetting), 1);
    // Checked with HasKey because reading a value could not tell a missing key from one saved with
    // its default.
    for (const char* absent : {keys::Coins, keys::Shadow, keys::FlipControl, keys::Mode, keys::WeaponNo})
        EXPECT_FALSE(prefs.HasKey(absent)) << absent;

    prefs.SetInt(keys::UnlockLevel, 7);
    prefs.SetFloat(keys::Volume, 0.25f);
    // The second call must report false and leave the changed 7 and 0.25 alone; writing the
    // defaults again would wipe a player's progress and settings.
    EXPECT_FALSE(RunFirstRunInitialisation(prefs));
    EXPECT_EQ(prefs.GetInt(keys::UnlockLevel), 7);
    EXPECT_FLOAT_EQ(prefs.GetFloat(keys::Volume), 0.25f);
}

TEST(SavedState, OwnershipKeysFollowTheGarageOrder) {
    // The key's number is one above the car's index, so car 1 has GunObj2 and car 9 has GunObj10.
    // Indices 0 and 10 probe just outside both ends.
    EXPECT_STREQ(CarOwnershipKey(0), "");
    EXPECT_STREQ(CarOwnershipKey(1), "GunObj2");
    EXPECT_STREQ(CarOwnershipKey(9), "GunObj10");
    EXPECT_STREQ(CarOwnershipKey(10), "");
}

TEST(SavedState, TheModePicksTheLevelAndUnlockKeysOfThatMode) {
    struct Case {
        int savedMode;
        GameMode mode;
        int level, unlock;
    };
    // Only 0 and 1 are written; anything else saved is taken as the race mode, as it always was.
    for (const Case& c : {Case{0, GameMode::Solo, 4, 6}, Case{1, GameMode::Race, 9, 10},
                          Case{2, GameMode::Race, 9, 10}, Case{-1, GameMode::Race, 9, 10}}) {
        hw::PrefStore prefs("");
        // Four different numbers, so that reading the other mode's key cannot pass by chance.
        prefs.SetInt(keys::LevelNo, 9);
        prefs.SetInt(keys::UnlockLevel, 10);
        prefs.SetInt(keys::LevelNoSingle, 4);
        prefs.SetInt(keys::UnlockLevelSingle, 6);
        prefs.SetInt(keys::Mode, c.savedMode);
        const SavedState saved(prefs);
        EXPECT_EQ(saved.Mode(), c.mode) << c.savedMode;
        EXPECT_EQ(saved.SavedLevel(), c.level) << c.savedMode;
        EXPECT_EQ(saved.UnlockedLevel(), c.unlock) << c.savedMode;
        // Only the active mode's key may change: in race mode LevelNo becomes 7 and LevelNoSingle
        // stays 4, in solo mode LevelNo stays 9.
        saved.SetLevel(7);
        EXPECT_EQ(prefs.GetInt(c.mode == GameMode::Race ? keys::LevelNo : keys::LevelNoSingle), 7);
        EXPECT_EQ(prefs.GetInt(c.mode == GameMode::Race ? keys::LevelNoSingle : keys::LevelNo),
                  c.mode == GameMode::Race ? 4 : 9);
    }
    hw::PrefStore prefs("");
    SavedState(prefs).SetMode(GameMode::Race);
    EXPECT_EQ(prefs.GetInt(keys::Mode), 1);
    SavedState(prefs).SetMode(GameMode::Solo);
    EXPECT_EQ(prefs.GetInt(keys::Mode), 0);
}

TEST(SavedState, ClearingTheNewestOpenLevelOpensOneMoreUpToOnePastTheLast) {
    struct Case {
        int level, unlock, after;
    };
    // With 4 unlocked, clearing level 4 or 3 gives 5, while level 2 changes nothing. Twelve levels
    // cap the result at 13. Extreme saved values must not overflow: INT_MIN counts as 1 and so
    // becomes 2, and INT_MAX drops to 13 only when level 12 is cleared.
    for (const Case& c : {Case{3, 4, 5}, Case{4, 4, 5}, Case{2, 4, 4}, Case{1, 1, 2}, Case{12, 12, 13},
                          Case{12, 13, 13}, Case{11, 12, 13}, Case{12, INT_MAX, 13},
                          Case{5, INT_MAX, INT_MAX}, Case{1, INT_MIN, 2}, Case{12, INT_MIN, 2}}) {
        hw::PrefStore prefs("");
        prefs.SetInt(keys::Mode, 1);
        prefs.SetInt(keys::UnlockLevel, c.unlock);
        prefs.SetInt(keys::UnlockLevelSingle, 2);
        SavedState(prefs).AdvanceUnlock(c.level, 12);
        EXPECT_EQ(prefs.GetInt(keys::UnlockLevel), c.after) << c.level << " " << c.unlock;
        EXPECT_EQ(prefs.GetInt(keys::UnlockLevelSingle), 2);
    }
}

TEST(SavedState, CoinChangesStayWithinZeroAndTheIntRange) {
    struct Case {
        int balance, amount, after;
    };
    // Plain int addition would overflow for INT_MAX - 5 plus 100, which is undefined behaviour in
    // C++. Taking 501 from 500 stops at 0.
    for (const Case& c :
         {Case{200, 100, 300}, Case{INT_MAX - 5, 100, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX},
          Case{500, -500, 0}, Case{500, -501, 0}, Case{0, INT_MIN, 0}}) {
        hw::PrefStore prefs("");
        prefs.SetInt(keys::Coins, c.balance);
        EXPECT_EQ(SavedState(prefs).AddCoins(c.amount), c.after) << c.balance << " + " << c.amount;
        EXPECT_EQ(prefs.GetInt(keys::Coins), c.after);
    }
    // SaturatingAdd holds at both int limits and may go negative, so the floor at zero is a rule
    // of AddCoins.
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(-3, 5), 2);
}

TEST(SavedState, RewardPurposesKeepTheirSavedNumbers) {
    struct Case {
        RewardPurpose purpose;
        int adsid;
    };
    for (const Case& c : {Case{RewardPurpose::FreeCoins, 0}, Case{RewardPurpose::SkipLevel, 1},
                          Case{RewardPurpose::DoubleReward, 2}, Case{RewardPurpose::Revive, 3}}) {
        hw::PrefStore prefs("");
        SavedState(prefs).SetPendingReward(c.purpose);
        EXPECT_EQ(prefs.GetInt(keys::Adsid), c.adsid);
        // Read through a second SavedState, so the purpose has to survive the trip through the
        // saved number.
        EXPECT_EQ(SavedState(prefs).PendingReward(), c.purpose);
    }
}

TEST(SavedState, AnEngineWithoutAStoreGetsOneInMemoryThatKeepsItsValues) {
    hw::Engine engine;
    ASSERT_EQ(engine.GetService<hw::PrefStore>(), nullptr);
    SavedState::Of(engine).AddCoins(250);
    auto* store = engine.GetService<hw::PrefStore>();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->path().empty());
    // The second call must find the store made by the first, or the 250 coins would be lost.
    EXPECT_EQ(SavedState::Of(engine).Coins(), 250);
    EXPECT_EQ(&SavedState::Of(engine).store(), store);
}

}  // namespace
