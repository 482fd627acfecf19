#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ui/ui_event.h"
#include "menu/clock_time.h"

namespace highwire {

// The calendar clock: the time source of a daily calendar. It takes the world time from the
// service (once per launch, through WorldClockBuilder) or the device's time, and runs it on with
// unscaled time while the game runs.
class CalendarClock : public hw::Component {
  public:
    int instanceId = 0;
    bool isSingleton = true;
    std::string worldClockUrl = "http://worldclockapi.com/api/json/utc/now";
    std::string worldClockFMT = "yyyy-MM-dd'T'HH:mmzzz";
    bool useWorldClockApi = true;
    int maxRetries = 3;
    ClockTime now;
    std::string errorMessage;
    bool isErrorConnect = false;
    bool isInitialized = false;
    /// (error, message): raised once the clock is ready (false, "") or could not be set (true, why).
    hw::UiEvent<bool, std::string> onInitialize;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void Inspect(hw::Inspector& in) const override;

    /// Runs `now` on by this frame's unscaled time.
    void TickTime();
    /// Another calendar was first in this scene: this one is on its way out.
    bool duplicate() const { return duplicate_; }
    /// A saved key of this calendar: the name, followed by "_" and the id when instanceId is not 0.
    std::string Key(const std::string& name) const;

  protected:
    /// The clock has just been set (at start, without a connection error).
    virtual void OnClockReady() {}
    /// `now` was taken afresh after a pause.
    virtual void OnClockRefreshed() {}

  private:
    hw::Sequence InitializeDate();
    ClockTime DeviceNow() const;
    bool duplicate_ = false;
};

}  // namespace highwire
