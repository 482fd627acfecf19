#pragma once
#include <string>

namespace hw {
class Engine;
class PrefStore;
}  // namespace hw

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

enum class GameMode { Solo = 0, Race = 1 };

/// Why a rewarded video is being watched; the number is what "Adsid" holds.
enum class RewardPurpose { FreeCoins = 0, SkipLevel = 1, DoubleReward = 2, Revive = 3 };

// The typed way to the saved state: the mode, the level of the mode and its unlock, the coin balance
// and the purpose of a rewarded video, over the engine's preference store. Cheap to make; make one
// where it is needed. Keys of their own (settings, ownership flags) go through the plain accessors.
class SavedState {
  public:
    /// The engine's store. An engine without one gets a store in memory (with a log line), so the
    /// game runs on and nothing is lost within the session.
    static SavedState Of(hw::Engine& engine);
    explicit SavedState(hw::PrefStore& store) : store_(&store) {}

    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    void SetInt(const std::string& key, int value) const;
    void SetFloat(const std::string& key, float value) const;
    void SetString(const std::string& key, const std::string& value) const;

    /// Any saved "Mode" other than 0 is the race mode; only 0 and 1 are written.
    GameMode Mode() const;
    bool RaceMode() const { return Mode() == GameMode::Race; }
    void SetMode(GameMode mode) const;

    /// "LevelNo" in the race mode, "LevelNoSingle" in the solo mode.
    static const char* LevelKey(GameMode mode);
    static const char* UnlockKey(GameMode mode);
    /// The saved level of the mode being played, as saved (it may have no level).
    int SavedLevel() const;
    void SetLevel(int level) const;
    int UnlockedLevel() const;
    /// Clearing or skipping `level` opens the next one when it is the newest open level (or past
    /// it), up to one past `lastLevel`, which means every level is open.
    void AdvanceUnlock(int level, int lastLevel) const;

    int Coins() const;
    /// Adds (or, negative, takes) coins; the balance stays within 0 and the int range. Returns it.
    int AddCoins(int amount) const;

    RewardPurpose PendingReward() const;
    void SetPendingReward(RewardPurpose purpose) const;

    hw::PrefStore& store() const { return *store_; }

  private:
    hw::PrefStore* store_;
};

/// A + b held inside the int range.
int SaturatingAdd(int a, int b);

/// The ownership key of car k (1..9): "GunObj" followed by k + 1. Car 0 needs none.
const char* CarOwnershipKey(int car);

/// Runs the first-run initialisation when "Onetime" reads 0; returns whether it ran.
bool RunFirstRunInitialisation(hw::PrefStore& prefs);

}  // namespace highwire
