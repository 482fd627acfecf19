/*
 * Sets a calendar's clock once at start, from the world-clock service or the device, and then
 * moves it on. Awake decides whether this instance stays, Start launches InitializeDate as a
 * sequence, and that ends by raising onInitialize with success or an error. TickTime and
 * OnApplicationPause do nothing until isInitialized is set. TickTime adds one frame's time per
 * call, so it must be called once a frame.
 */
#include "menu/calendar_clock.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/wall_clock.h"
#include "menu/world_clock_builder.h"

namespace highwire {

void CalendarClock::Awake() {
    auto* first = engine().GetInstance<CalendarClock>();
    if (isSingleton && first && first != this) {
        duplicate_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    // With isSingleton off, a later instance stays alive but does not take the first one's
    // registration.
    if (!first) engine().SetInstance<CalendarClock>(this);
}

void CalendarClock::Start() {
    // Keeps a duplicate from requesting the world time or raising onInitialize.
    if (duplicate_) return;
    StartSequence("InitializeDate", InitializeDate());
}

hw::Sequence CalendarClock::InitializeDate() {
    if (!useWorldClockApi) {
        now = DeviceNow();
    } else {
        // Held by handle because the builder may be destroyed during the frames waited here; each
        // use after a wait tests it again.
        hw::Handle<WorldClockBuilder> builder(&WorldClockBuilder::Ensure(engine()));
        builder->Request(worldClockUrl, worldClockFMT, maxRetries);
        while (builder && builder->state == WorldClockBuilder::State::Initializing) co_await hw::NextFrame();
        if (builder && builder->state == WorldClockBuilder::State::Initialized && builder->worldClockDate) {
            now = *builder->worldClockDate;
        } else {
            isErrorConnect = true;
            errorMessage = builder ? builder->errorMessage : std::string("the world clock is gone");
        }
    }
    isInitialized = !isErrorConnect;
    if (isErrorConnect) {
        onInitialize.Invoke(true, errorMessage);
        co_return;
    }
    // Runs before the event, so listeners find whatever a subclass sets up in OnClockReady.
    OnClockReady();
    onInitialize.Invoke(false, "");
}

void CalendarClock::TickTime() {
    if (!isInitialized) return;
    // Rounds to whole 100 ns ticks: a frame of 0.02 s adds 200000.
    now = now + std::chrono::round<Ticks>(std::chrono::duration<double>(engine().time.unscaledDeltaTime));
}

void CalendarClock::OnApplicationPause(bool paused) {
    // Acts on resume only. With the service in use but no builder date to take, `now` keeps its
    // value and OnClockRefreshed still runs.
    if (paused || !isInitialized) return;
    if (!useWorldClockApi) {
        now = DeviceNow();
    } else if (auto* builder = WorldClockBuilder::instance(engine()); builder && builder->worldClockDate) {
        now = *builder->worldClockDate;
    }
    OnClockRefreshed();
}

ClockTime CalendarClock::DeviceNow() const {
    const hw::WallClock fallback;
    const auto* clock = engine().GetService<hw::WallClock>();
    const auto reading = (clock ? *clock : fallback).Now();
    return {std::chrono::floor<Ticks>(reading.utc), reading.offset};
}

std::string CalendarClock::Key(const std::string& name) const {
    return instanceId == 0 ? name : name + "_" + std::to_string(instanceId);
}

void CalendarClock::Inspect(hw::Inspector& in) const {
    in("instanceId", instanceId);
    in("isSingleton", isSingleton);
    in("worldClockUrl", worldClockUrl);
    in("worldClockFMT", worldClockFMT);
    in("useWorldClockApi", useWorldClockApi);
    in("maxRetries", maxRetries);
    in("now", FormatRoundTrip(now));
    in("errorMessage", errorMessage);
    in("isErrorConnect", isErrorConnect);
    in("isInitialized", isInitialized);
    in("onInitialize", onInitialize);
}

}  // namespace highwire
