#include <chrono>
#include <cmath>
#include <string>

#include "fuzz/fuzz_targets.h"
#include "menu/calendar_clock.h"
#include "menu/clock_time.h"
#include "menu/world_clock_builder.h"

namespace highwire::fuzz {

// The world-time service's answer, read by the calendar's own date format, as the builder reads it;
// and the same bytes as a saved claim time of the calendar.
void FuzzWorldTime(std::string_view input) {
    static const std::string format = CalendarClock().worldClockFMT;
    WorldClockBuilder builder;
    const bool read = builder.Read(std::string(input), format);
    if (read != builder.worldClockDate.has_value()) Broken("a read answer left no date, or a failed one did");
    if (!read && builder.errorMessage.empty()) Broken("a refused answer gave no reason");
    if (read) {
        // The date goes on to the log and the saved calendar in the round-trip format, which must read back.
        const std::string saved = FormatRoundTrip(*builder.worldClockDate);
        FormatLogTime(*builder.worldClockDate);
        if (ParseRoundTrip(saved) != builder.worldClockDate) Broken("the date does not read back: " + saved);
    }
    // The same bytes as the calendar's saved claim time, read back from a damaged store.
    if (const auto claimed = ParseRoundTrip(std::string(input), std::chrono::minutes(60)))
        if (const auto since = std::chrono::duration<double>(*claimed - ClockTime{});
            !std::isfinite(since.count()))
            Broken("a claim time at no distance from 1970");
}

}  // namespace highwire::fuzz
