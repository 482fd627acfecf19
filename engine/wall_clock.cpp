/*
 * Takes a reading from the replay source if it has one, else the fixed reading, else the system
 * clock and the local time zone.
 */
#include "engine/wall_clock.h"

#include <ctime>

namespace hw {

WallClock::Reading WallClock::Now() const {
    // A replayed reading returns here, so the observer does not hear it.
    if (source)
        if (std::optional<Reading> recorded = source()) return *recorded;
    Reading reading;
    if (fixed_) {
        reading = *fixed_;
    } else {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        reading = {now,
                   std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff))};
    }
    if (observer) observer(reading);
    return reading;
}

}  // namespace hw
