/*
 * Stores a run as text, seconds with three decimals, a semicolon, then the splits between commas,
 * and reads it back with strict checks. Offer fetches the stored run through Best and Decode, and
 * writes the output of Encode only when the new time is shorter by at least a millisecond. The
 * free functions at the end read the two display switches and turn times and split differences
 * into text in hundredths.
 */
#include "menu/best_times.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "engine/pref_store.h"

namespace highwire {

namespace {

// Longer than any time limit; a value past it is damage, not a race.
constexpr float LongestRun = 36000.0f;
constexpr size_t MostSplits = 512;
constexpr size_t LongestText = 16 * 1024;

// Both bounds are exclusive: zero and 36000 fail, as do NaN and infinity.
bool Plausible(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f && seconds < LongestRun;
}

std::optional<float> ParseSeconds(std::string_view field) {
    float value = 0;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // from_chars stops at the first character it cannot use, so the ptr test is what refuses
    // "41.5x".
    if (ec != std::errc() || ptr != end || !Plausible(value)) return std::nullopt;
    return value;
}

std::string Seconds(float s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(s));
    return buffer;
}

}  // namespace

BestTimes BestTimes::Of(hw::Engine& engine) {
    return BestTimes(SavedState::Of(engine).store());
}

std::string BestTimes::Key(GameMode mode, int level) {
    return std::string(mode == GameMode::Race ? "BestRun_" : "BestRunSingle_") + std::to_string(level);
}

std::string BestTimes::Encode(const RunTimes& run) {
    std::string text = Seconds(run.time) + ";";
    // A negative split leaves its field empty but keeps its comma, so later splits stay at their
    // checkpoint's index: 41.52 with {12.3, -1, 30} becomes "41.520;12.300,,30.000".
    for (size_t i = 0; i < run.splits.size(); ++i) {
        if (i) text += ',';
        if (run.splits[i] >= 0.0f) text += Seconds(run.splits[i]);
    }
    return text;
}

std::optional<RunTimes> BestTimes::Decode(const std::string& text) {
    if (text.empty() || text.size() > LongestText) return std::nullopt;
    const size_t semicolon = text.find(';');
    if (semicolon == std::string::npos) return std::nullopt;
    auto time = ParseSeconds(std::string_view(text).substr(0, semicolon));
    if (!time) return std::nullopt;
    RunTimes run{*time, {}};
    std::string_view rest = std::string_view(text).substr(semicolon + 1);
    // Without this return the loop would read one empty field and add a -1 for a run that has no
    // splits.
    if (rest.empty()) return run;
    while (true) {
        if (run.splits.size() >= MostSplits) return std::nullopt;
        const size_t comma = rest.find(',');
        const std::string_view field = rest.substr(0, comma);
        if (field.empty()) {
            run.splits.push_back(-1.0f);
        } else {
            auto split = ParseSeconds(field);
            // No checkpoint can come after the finish, so one such split condemns the whole text.
            if (!split || *split > run.time) return std::nullopt;
            run.splits.push_back(*split);
        }
        // Tested after the field is stored, because the last field has no comma behind it.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return run;
}

std::optional<RunTimes> BestTimes::Best(GameMode mode, int level) const {
    const std::string key = Key(mode, level);
    const std::string text = store_->GetString(key);
    if (text.empty()) return std::nullopt;
    auto run = Decode(text);
    if (!run) hw::LogWarning("best times: the saved \"" + key + "\" is damaged; the level has no best run");
    return run;
}

bool BestTimes::Offer(GameMode mode, int level, const RunTimes& run) const {
    // Refused before the comparison: lround has no defined result for NaN or infinity, and Decode
    // would reject the saved text anyway.
    if (!Plausible(run.time)) return false;
    // Compared as saved, in whole milliseconds, so a run as fast as the best is not a new one.
    if (auto best = Best(mode, level);
        best && std::lround(best->time * 1000.0f) <= std::lround(run.time * 1000.0f))
        return false;
    return store_->SetString(Key(mode, level), Encode(run));
}

bool GhostShown(hw::PrefStore& store) {
    return store.GetInt(keys::GhostOff) == 0;
}

bool SplitsShown(hw::PrefStore& store) {
    return store.GetInt(keys::SplitsOff) == 0;
}

std::string FormatRaceTime(float seconds) {
    // Rounds once, before the parts are split off: 59.996 becomes 6000 and prints "1:00.00", where
    // rounding the seconds alone would give "0:60.00".
    const long hundredths = std::lround(std::max(seconds, 0.0f) * 100.0f);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return buffer;
}

int SplitSign(float delta) {
    // The same rounding as in FormatSplit, so sign and digits agree: -0.004 rounds to 0 and counts
    // as level.
    const long hundredths = std::lround(delta * 100.0f);
    return hundredths < 0 ? -1 : hundredths > 0 ? 1 : 0;
}

std::string FormatSplit(float delta) {
    const long hundredths = std::labs(std::lround(delta * 100.0f));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld.%02ld", hundredths / 100, hundredths % 100);
    const int sign = SplitSign(delta);
    return std::string(sign < 0 ? "\u2212" : sign > 0 ? "+" : "") + buffer;
}

}  // namespace highwire
