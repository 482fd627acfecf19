#pragma once
#include <optional>
#include <string>
#include <vector>

#include "menu/saved_state.h"

namespace hw {
class Engine;
class PrefStore;
}  // namespace hw

namespace highwire {

// Keys of the best-run extras, beside the game's own keys. Absent reads as 0, so the switches are
// kept as "off" flags and a fresh install shows the ghost and the splits.
namespace keys {
inline constexpr const char* GhostOff = "GhostOff";
inline constexpr const char* SplitsOff = "SplitsOff";
}  // namespace keys

/// A finished run: seconds from GO to the finish line, and the time at each checkpoint of the level
/// in the level's order (below 0: not passed in that run).
struct RunTimes {
    float time = 0;
    std::vector<float> splits;
};

// The best run of each level and mode, one text value per level and mode ("BestRunSingle_3": the
// time, then the checkpoint times), so the time and its splits are always written together.
class BestTimes {
  public:
    static BestTimes Of(hw::Engine& engine);
    explicit BestTimes(hw::PrefStore& store) : store_(&store) {}

    static std::string Key(GameMode mode, int level);
    /// The saved best, or none; a damaged value counts as none, with a log line.
    std::optional<RunTimes> Best(GameMode mode, int level) const;
    /// Saves the run when it is faster than the best (or there is none); true when it is the new best.
    bool Offer(GameMode mode, int level, const RunTimes& run) const;

    static std::string Encode(const RunTimes& run);
    static std::optional<RunTimes> Decode(const std::string& text);

  private:
    hw::PrefStore* store_;
};

bool GhostShown(hw::PrefStore& store);
bool SplitsShown(hw::PrefStore& store);

/// A race time as "m:ss.cc" ("0:41.52", "1:05.00").
std::string FormatRaceTime(float seconds);
/// The split of a checkpoint against the best run: -1 ahead, 1 behind, 0 level, by whole hundredths.
int SplitSign(float delta);
/// "+0.42" behind, "−1.10" ahead (a minus sign, U+2212), "0.00" level.
std::string FormatSplit(float delta);

}  // namespace highwire
