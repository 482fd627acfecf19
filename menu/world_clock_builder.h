#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"
#include "menu/clock_time.h"

namespace hw {
class Engine;
}

namespace highwire {

// The world-time service's answer.
struct WorldClockRecord {
    std::string currentDateTime;
    std::string utcOffset;
    std::string dayOfTheWeek;
    std::string timeZoneName;
    std::int64_t currentFileTime = 0;
    std::string ordinalDate;
    std::string serviceResponse;
};

// Fetches the world time once per launch for every calendar. It lives on an object of its own that
// survives scene changes; the first calendar that needs it creates it (Ensure).
class WorldClockBuilder : public hw::Component {
  public:
    enum class State { NotInitialized = 0, Initializing = 1, Initialized = 2, FailedToInitialize = 3 };

    /// The launch's builder, or nullptr before any calendar asked for one.
    static WorldClockBuilder* instance(const hw::Engine& engine);
    /// The launch's builder, created on a surviving object if there is none yet.
    static WorldClockBuilder& Ensure(hw::Engine& engine);

    WorldClockRecord record;
    std::optional<ClockTime> worldClockDate;  // the service time, ticking on unscaled time
    std::string errorMessage;
    int attempts = 0;
    State state = State::NotInitialized;
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 10;
    std::size_t maxAnswerBytes = 64 * 1024;

    void Awake() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

    /// Asks the service once for this launch: from NotInitialized to Initializing, then to
    /// Initialized or FailedToInitialize. Later calls do nothing.
    void Request(const std::string& url, const std::string& format, int maxRetries);
    /// Reads an answer into `record` and `worldClockDate`; false with `errorMessage` set when it is not
    /// a world-time record.
    bool Read(const std::string& body, const std::string& format);

  private:
    hw::Sequence Fetch(std::string url, std::string format, int maxRetries);
};

}  // namespace highwire
