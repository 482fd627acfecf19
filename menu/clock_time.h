#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <date/date.h>

namespace highwire {

/// The date-time texts' unit: 100 ns, the seven fraction digits of the round-trip format.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

// A point in time with the UTC offset it was read or taken in: the calendar's date and time.
// Differences are taken between the instants, whatever the offsets.
struct ClockTime {
    date::sys_time<Ticks> utc{};
    std::chrono::minutes offset{0};

    /// The wall-clock time at `offset`, as the texts show it.
    date::local_time<Ticks> local() const { return date::local_time<Ticks>(utc.time_since_epoch() + offset); }
    static ClockTime FromLocal(date::local_time<Ticks> local, std::chrono::minutes offset) {
        return {date::sys_time<Ticks>(local.time_since_epoch() - offset), offset};
    }
    ClockTime operator+(Ticks d) const { return {utc + d, offset}; }
    Ticks operator-(const ClockTime& other) const { return utc - other.utc; }
    bool operator==(const ClockTime& other) const = default;
};

/// Parses `text` by a custom date-time format of the kind "yyyy-MM-dd'T'HH:mmzzz": yyyy, MM, dd, HH,
/// mm, ss, f... (fraction after ss), zzz (offset "+01:00"; "Z" reads as +00:00), quoted literals
/// and other characters as themselves. The whole text must match. nullopt when it does not, or
/// when the format uses other fields (`error` then says which).
std::optional<ClockTime> ParseCustom(const std::string& text, const std::string& format,
                                     std::string* error = nullptr);

/// The round-trip format "O": "2026-12-24T20:15:00.0000000+01:00".
std::string FormatRoundTrip(const ClockTime& time);
/// Reads the round-trip format; a text ending in "Z" is UTC, one without offset takes `fallbackOffset`.
std::optional<ClockTime> ParseRoundTrip(const std::string& text, std::chrono::minutes fallbackOffset = {});

/// "yyyy/MM/dd HH:mm:ss" of the wall-clock time.
std::string FormatLogTime(const ClockTime& time);

}  // namespace highwire
