#include "engine/wall_clock.h"

#include <ctime>

namespace hw {

WallClock::Reading WallClock::Now() const {
    if (fixed_) return *fixed_;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {now, std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff))};
}

}  // namespace hw
