#pragma once

namespace hw {
class PrefStore;
}

namespace highwire {

// Every key the game keeps in the preference store. Levels count from 1 in each mode, cars from 0.
namespace keys {
inline constexpr const char* Onetime = "Onetime";
inline constexpr const char* UnlockLevel = "UnlockLevel";
inline constexpr const char* UnlockLevelSingle = "UnlockLevelSingle";
inline constexpr const char* Mode = "Mode";
inline constexpr const char* LevelNo = "LevelNo";
inline constexpr const char* LevelNoSingle = "LevelNoSingle";
inline constexpr const char* WeaponNo = "WeaponNo";
inline constexpr const char* Coins = "coins";
inline constexpr const char* OneTimeTutorial = "OneTimeTutorial";
inline constexpr const char* Volume = "volume";
inline constexpr const char* SoundFX = "SoundFX";
inline constexpr const char* Gyro = "Gyro";
inline constexpr const char* QualitySetting = "qualitySetting";
inline constexpr const char* Shadow = "Shadow";
inline constexpr const char* FlipControl = "FlipControl";
inline constexpr const char* ControlsHowers = "ControlsHowers";
inline constexpr const char* Adsid = "Adsid";
inline constexpr const char* FreeCash = "FreeCash";
inline constexpr const char* IsFreeCash = "IsFreeCash";
inline constexpr const char* DoubleDailyReward = "DoubleDailyReward";
inline constexpr const char* NotificationsSent = "NotificationsSent";
inline constexpr const char* LastRewardTime = "LastRewardTime";
inline constexpr const char* LastReward = "LastReward";
inline constexpr const char* DebugTime = "DebugTime";
inline constexpr const char* RateUs = "RateUs";
}  // namespace keys

inline constexpr int LevelCount = 12;
inline constexpr int CarCount = 10;

/// The ownership key of car k (1..9): "GunObj" followed by k + 1. Car 0 needs none.
const char* CarOwnershipKey(int car);

/// Runs the first-run initialisation when "Onetime" reads 0; returns whether it ran.
bool RunFirstRunInitialisation(hw::PrefStore& prefs);

}  // namespace highwire
