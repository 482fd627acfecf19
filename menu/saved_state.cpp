/*
 * Wraps the engine's preference store in typed reads and writes for levels, coins and rewards.
 * Level and unlock calls first read the saved mode and then pick that mode's key, so the mode must
 * be saved before a level is. Nothing is cached here: each call goes to the store, and separate
 * SavedState objects over one store see the same data.
 */
#include "menu/saved_state.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"

namespace highwire {

SavedState SavedState::Of(hw::Engine& engine) {
    if (auto* store = engine.GetService<hw::PrefStore>()) return SavedState(*store);
    hw::LogError("saved state: no preference store; keeping the saved state in memory for this session");
    // SavedState holds a bare pointer, so the new store is handed to the engine before the local
    // owner goes out of scope. Once registered, it is also what later calls find.
    auto store = std::make_shared<hw::PrefStore>(std::string());
    engine.SetService(store);
    return SavedState(*store);
}

int SavedState::GetInt(const std::string& key) const {
    return store_->GetInt(key);
}

float SavedState::GetFloat(const std::string& key) const {
    return store_->GetFloat(key);
}

std::string SavedState::GetString(const std::string& key) const {
    return store_->GetString(key);
}

void SavedState::SetInt(const std::string& key, int value) const {
    store_->SetInt(key, value);
}

void SavedState::SetFloat(const std::string& key, float value) const {
    store_->SetFloat(key, value);
}

void SavedState::SetString(const std::string& key, const std::string& value) const {
    store_->SetString(key, value);
}

GameMode SavedState::Mode() const {
    return GetInt(keys::Mode) != 0 ? GameMode::Race : GameMode::Solo;
}

void SavedState::SetMode(GameMode mode) const {
    SetInt(keys::Mode, static_cast<int>(mode));
}

const char* SavedState::LevelKey(GameMode mode) {
    return mode == GameMode::Race ? keys::LevelNo : keys::LevelNoSingle;
}

const char* SavedState::UnlockKey(GameMode mode) {
    return mode == GameMode::Race ? keys::UnlockLevel : keys::UnlockLevelSingle;
}

int SavedState::SavedLevel() const {
    return GetInt(LevelKey(Mode()));
}

// Writes under the mode saved at this moment; calling it before SetMode would put the level under
// the previous mode's key.
void SavedState::SetLevel(int level) const {
    SetInt(LevelKey(Mode()), level);
}

int SavedState::UnlockedLevel() const {
    return GetInt(UnlockKey(Mode()));
}

// With lastLevel 12 the stored unlock is held to 1..13 before use, so a saved 40 counts as 13, and
// the cap on the write keeps it at 13.
void SavedState::AdvanceUnlock(int level, int lastLevel) const {
    // A damaged save may hold any int; the unlock never leaves 1 .. lastLevel + 1 here.
    const int unlock = std::clamp(UnlockedLevel(), 1, std::max(lastLevel, 0) + 1);
    if (level >= unlock - 1) SetInt(UnlockKey(Mode()), std::min(unlock + 1, lastLevel + 1));
}

int SavedState::Coins() const {
    return GetInt(keys::Coins);
}

// A balance of 100 with an amount of -250 ends at 0, and 0 is returned. The shortfall isn't
// reported, so a caller that spends coins must compare the price with the balance first.
int SavedState::AddCoins(int amount) const {
    const int balance = std::max(SaturatingAdd(Coins(), amount), 0);
    SetInt(keys::Coins, balance);
    return balance;
}

RewardPurpose SavedState::PendingReward() const {
    return static_cast<RewardPurpose>(GetInt(keys::Adsid));
}

// The enumerator's number goes into the save, so renumbering RewardPurpose would change what
// existing saves mean.
void SavedState::SetPendingReward(RewardPurpose purpose) const {
    SetInt(keys::Adsid, static_cast<int>(purpose));
}

int SaturatingAdd(int a, int b) {
    // Widening one operand first makes the sum 64-bit; adding two ints directly could overflow,
    // which is undefined. INT_MAX plus 1 thus stays INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

const char* CarOwnershipKey(int car) {
    // The index is the car number, so the order matters: car 3 gives "GunObj4". Raising CarCount
    // without adding a name would leave a null pointer in the last slot.
    static constexpr std::array<const char*, CarCount> names = {"",        "GunObj2", "GunObj3", "GunObj4",
                                                                "GunObj5", "GunObj6", "GunObj7", "GunObj8",
                                                                "GunObj9", "GunObj10"};
    if (car < 0 || car >= CarCount) return "";
    return names[car];
}

bool RunFirstRunInitialisation(hw::PrefStore& prefs) {
    // Guards the player's progress: without this flag, a later run would put both unlocks back to
    // 1 and overwrite the chosen settings.
    if (prefs.GetInt(keys::Onetime) != 0) return false;
    // This order is the one the saved data has always had.
    prefs.SetInt(keys::UnlockLevel, 1);
    prefs.SetInt(keys::UnlockLevelSingle, 1);
    prefs.SetInt(keys::Onetime, 1);
    prefs.SetFloat(keys::Volume, 1.0f);
    prefs.SetFloat(keys::SoundFX, 1.0f);
    prefs.SetFloat(keys::Gyro, 0.313f);
    prefs.SetInt(keys::QualitySetting, 1);
    return true;
}

}  // namespace highwire
