#pragma once
#include <span>
#include <string_view>

namespace highwire::fuzz {

// A fuzz target: one parser of outside text, fed through the function the game itself calls. Whatever
// the bytes, it must not crash, hang or break its own promises; where it breaks one (an answer that is
// not JSON, say) the target aborts, which the fuzzer reports like a crash.
struct FuzzTarget {
    std::string_view name;  // also the folder of its seed corpus and of its regression cases
    void (*run)(std::string_view input);
};

/// Every target, in the order the fuzz script runs them.
std::span<const FuzzTarget> FuzzTargets();
/// The target of that name, or nullptr.
const FuzzTarget* FindFuzzTarget(std::string_view name);

/// Aborts with a line on stderr: a promise of the parser was broken.
[[noreturn]] void Broken(std::string_view what);

void FuzzAutomationLine(std::string_view input);
void FuzzRemoteConfig(std::string_view input);
void FuzzLevelFile(std::string_view input);
void FuzzCarData(std::string_view input);
void FuzzSettingsFile(std::string_view input);
void FuzzPromoDescriptor(std::string_view input);
void FuzzWorldTime(std::string_view input);
void FuzzNotificationRecords(std::string_view input);
void FuzzDailyRewards(std::string_view input);
void FuzzReplayTape(std::string_view input);

}  // namespace highwire::fuzz
