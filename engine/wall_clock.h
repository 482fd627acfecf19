#pragma once
#include <chrono>
#include <functional>
#include <optional>

namespace hw {

// The device's calendar clock: the current UTC time and the local offset from UTC. Tests and tools
// set a reading of their own; otherwise it reads the system clock and the local time zone.
class WallClock {
  public:
    struct Reading {
        std::chrono::system_clock::time_point utc;
        std::chrono::minutes offset{0};  // local time = utc + offset
    };
    Reading Now() const;
    /// Fixes the clock at a reading (until Clear): a clock a test sets.
    void Set(Reading reading) { fixed_ = reading; }
    void Clear() { fixed_.reset(); }
    bool isSet() const { return fixed_.has_value(); }

    /// Hears every reading the game takes (a replay recording).
    std::function<void(const Reading&)> observer;
    /// Answers the readings instead of the system clock while it has them (a replay).
    std::function<std::optional<Reading>()> source;

  private:
    std::optional<Reading> fixed_;
};

}  // namespace hw
