/*
 * Works out which day of a prize calendar can be claimed, pays its coins and keeps the progress in
 * saved keys. CheckRewards rebuilds availableReward and lastReward from those keys; ClaimPrize
 * writes them and then runs the check again. Times are compared against ClaimTime, the clock plus
 * debugTime, so debugTime has to be loaded before the first check.
 */
#include "menu/daily_rewards.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"

namespace highwire {

DailyRewards* DailyRewards::instance(const hw::Engine& engine) {
    return engine.GetInstance<DailyRewards>();
}

void DailyRewards::Awake() {
    CalendarClock::Awake();
    if (!duplicate()) engine().SetInstance<DailyRewards>(this);
}

void DailyRewards::OnClockReady() {
    debugTime = std::chrono::hours(SavedState::Of(engine()).GetInt(Key(keys::DebugTime)));
    CheckRewards();
}

void DailyRewards::CheckRewards() {
    const auto saved = SavedState::Of(engine());
    const std::string text = saved.GetString(Key(keys::LastRewardTime));
    lastReward = saved.GetInt(Key(keys::LastReward));
    // Without a saved time day 1 opens at once. lastRewardTime is left untouched on this path, so
    // code that deletes the key must clear the field itself.
    if (text.empty()) {
        availableReward = 1;
        return;
    }
    if (auto parsed = ParseRoundTrip(text, now.offset)) {
        lastRewardTime = parsed;
        const double h =
            std::chrono::duration<double, std::ratio<3600>>(ClaimTime() - *lastRewardTime).count();
        hw::LogInfo("ID " + Id() + " Last claim was " + std::to_string(static_cast<long long>(h)) +
                    " hours ago.");
        // |h|: a claim time ahead of the clock by a day or more counts as a day gone by.
        const long long d = static_cast<long long>(std::abs(h) / 24.0);
        // The division drops the fraction: 23.9 hours give 0 and stay closed, 24 give 1. 75 hours
        // give 3, yet just the next day opens; missed days neither skip prizes nor restart the
        // cycle.
        if (d == 0) {
            availableReward = 0;
            return;
        }
    } else {
        // A damaged time must not lock the calendar for good: the next day in order opens, and
        // the claim writes a sound time.
        hw::LogError("ID " + Id() + " the saved last claim time \"" + hw::PrintableText(text) +
                     "\" cannot be read; the next prize is open");
    }
    // With 7 prizes, a saved 7 starts over at day 1 and a saved 3 opens day 4.
    if (lastReward >= static_cast<int>(rewards.size())) {
        availableReward = 1;
        lastReward = 0;
    } else {
        availableReward = std::max(lastReward, 0) + 1;
    }
    hw::LogInfo("ID " + Id() + " Player can claim prize " + std::to_string(availableReward));
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        const int day = availableReward;
        // Listeners run while the coins and the saved keys still hold their values from before the
        // claim.
        onClaimPrize.Invoke(day);
        const auto saved = SavedState::Of(engine());
        saved.AddCoins(GetReward(day).reward);
        saved.SetInt(Key(keys::LastReward), day);
        saved.SetString(Key(keys::LastRewardTime), FormatRoundTrip(ClaimTime()));
        // The saved claim time includes debugTime, so the shift is saved beside it; a restart
        // without it would find the claim ahead of the clock.
        saved.SetInt(Key(keys::DebugTime),
                     static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(debugTime).count()));
    } else {
        hw::LogError("Error! The player is trying to claim the same reward twice.");
    }
    CheckRewards();
}

const Reward& DailyRewards::GetReward(int day) const {
    // Static, so the returned reference outlives the call.
    static const Reward none;
    if (day < 1 || day > static_cast<int>(rewards.size())) return none;
    return rewards[static_cast<size_t>(day - 1)];
}

Ticks DailyRewards::GetTimeDifference() const {
    if (!lastRewardTime) return Ticks::zero();
    // Claimed at 10:00 and asked at 16:00, this gives 18 hours; past the full day it turns
    // negative.
    return (*lastRewardTime + std::chrono::hours(24)) - ClaimTime();
}

void DailyRewards::Reset() {
    auto& store = SavedState::Of(engine()).store();
    store.DeleteKey(Key(keys::LastRewardTime));
    store.DeleteKey(Key(keys::LastReward));
    store.DeleteKey(Key(keys::DebugTime));
}

void DailyRewards::Inspect(hw::Inspector& in) const {
    CalendarClock::Inspect(in);
    in("rewards", static_cast<int>(rewards.size()));
    in("lastRewardTime", lastRewardTime ? FormatRoundTrip(*lastRewardTime) : std::string());
    in("availableReward", availableReward);
    in("lastReward", lastReward);
    in("keepOpen", keepOpen);
    in("debugTime", std::chrono::duration<double>(debugTime).count());
    in("onClaimPrize", onClaimPrize);
}

}  // namespace highwire
