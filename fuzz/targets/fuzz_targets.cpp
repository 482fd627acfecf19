/*
 * A fixed table of names and functions answers both lookups, and failed checks end in one abort.
 */
#include "fuzz/fuzz_targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace highwire::fuzz {

namespace {

// It has static storage, so the span and pointers handed out stay valid; a target without a row is
// not found by name.
constexpr std::array Targets = {
    FuzzTarget{"automation_line", &FuzzAutomationLine},
    FuzzTarget{"remote_config", &FuzzRemoteConfig},
    FuzzTarget{"level_file", &FuzzLevelFile},
    FuzzTarget{"car_data", &FuzzCarData},
    FuzzTarget{"settings_file", &FuzzSettingsFile},
    FuzzTarget{"promo_descriptor", &FuzzPromoDescriptor},
    FuzzTarget{"world_time", &FuzzWorldTime},
    FuzzTarget{"notification_records", &FuzzNotificationRecords},
    FuzzTarget{"daily_rewards", &FuzzDailyRewards},
    FuzzTarget{"replay_tape", &FuzzReplayTape},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() {
    return Targets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const FuzzTarget& target : Targets)
        if (target.name == name) return &target;
    return nullptr;
}

void Broken(std::string_view what) {
    // A view need not end in a zero byte, which %s needs, hence the copy.
    std::fprintf(stderr, "fuzz target: %s\n", std::string(what).c_str());
    std::abort();
}

}  // namespace highwire::fuzz
