#include <gtest/gtest.h>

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
    for (const char* absent : {keys::Coins, keys::Shadow, keys::FlipControl, keys::Mode, keys::WeaponNo})
        EXPECT_FALSE(prefs.HasKey(absent)) << absent;

    prefs.SetInt(keys::UnlockLevel, 7);
    prefs.SetFloat(keys::Volume, 0.25f);
    EXPECT_FALSE(RunFirstRunInitialisation(prefs));
    EXPECT_EQ(prefs.GetInt(keys::UnlockLevel), 7);
    EXPECT_FLOAT_EQ(prefs.GetFloat(keys::Volume), 0.25f);
}

TEST(SavedState, OwnershipKeysFollowTheGarageOrder) {
    EXPECT_STREQ(CarOwnershipKey(0), "");
    EXPECT_STREQ(CarOwnershipKey(1), "GunObj2");
    EXPECT_STREQ(CarOwnershipKey(9), "GunObj10");
    EXPECT_STREQ(CarOwnershipKey(10), "");
}

}  // namespace
