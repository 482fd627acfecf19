/*
 * Gets a start time from a web service and then counts it forward locally, so the date stays
 * current without further requests. Ensure finds or makes the component, and Awake registers it so
 * that instance can find it. Request starts the Fetch sequence, which passes a non-empty answer to
 * Read and records the outcome in state. Update moves the date on just in the Initialized state,
 * which Fetch sets after Read has filled worldClockDate.
 */
#include "menu/world_clock_builder.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "platform/web/web_client.h"

namespace highwire {

WorldClockBuilder* WorldClockBuilder::instance(const hw::Engine& engine) {
    return engine.GetInstance<WorldClockBuilder>();
}

WorldClockBuilder& WorldClockBuilder::Ensure(hw::Engine& engine) {
    if (auto* existing = instance(engine)) return *existing;
    auto& object = engine.CreateObject("WorldClockBuilder");
    engine.DontDestroyOnLoad(&object);
    return object.AddComponent<WorldClockBuilder>();
}

void WorldClockBuilder::Awake() {
    engine().SetInstance<WorldClockBuilder>(this);
}

// The frame time is a fractional number of seconds, but the date advances in whole Ticks. Each
// step is rounded to the nearest tick, because cutting it off would make the clock lag a little
// more every frame.
void WorldClockBuilder::Update() {
    // The service was asked once; from then on its time runs on with the game's unscaled clock.
    if (state == State::Initialized && worldClockDate)
        *worldClockDate =
            *worldClockDate +
            std::chrono::round<Ticks>(std::chrono::duration<double>(engine().time.unscaledDeltaTime));
}

// The state changes before the sequence starts, so a second caller stops at the guard while the
// first request is still running. Failure also leaves NotInitialized behind, so calling again does
// not retry.
void WorldClockBuilder::Request(const std::string& url, const std::string& format, int maxRetries) {
    if (state != State::NotInitialized) return;
    state = State::Initializing;
    StartSequence("Fetch", Fetch(url, format, maxRetries));
}

// The strings are taken by value because the coroutine can outlive the call to Request; references
// could dangle after a co_await.
hw::Sequence WorldClockBuilder::Fetch(std::string url, std::string format, int maxRetries) {
    hw::WebClient* web = hw::WebClient::Of(engine());
    if (!web) {
        errorMessage = "this game has no web client";
        hw::LogError("Error Loading World Clock:" + errorMessage);
        state = State::FailedToInitialize;
        co_return;
    }
    hw::WebLimits limits;
    limits.connectTimeoutSeconds = connectTimeoutSeconds;
    limits.totalTimeoutSeconds = totalTimeoutSeconds;
    limits.maxBodyBytes = maxAnswerBytes;
    // Remains the reason for the failure when maxRetries is 0 or less and the loop never runs.
    errorMessage = "no connection attempt was made";
    // maxRetries counts the first attempt too: 3 means at most three requests, numbered 1 to 3.
    // When the last one fails, the loop ends with that request's error in errorMessage.
    for (int attempt = 1; attempt <= maxRetries; ++attempt) {
        attempts = attempt;
        const hw::WebResponse answer = co_await web->Get(url, limits);
        if (!answer.ok()) {
            errorMessage = answer.error;
            hw::LogError("Error Loading World Clock. Retrying connection " + std::to_string(attempt));
            continue;
        }
        if (answer.body.empty()) {
            errorMessage = "the world-time service answered nothing";
        } else if (Read(answer.body, format)) {
            hw::LogInfo("World Clock Time: " + FormatLogTime(*worldClockDate));
            state = State::Initialized;
            co_return;
        }
        // An answer that is not a record will not become one by asking again.
        hw::LogError("Error Loading World Clock:" + errorMessage);
        state = State::FailedToInitialize;
        co_return;
    }
    state = State::FailedToInitialize;
}

// Fills a local record first and assigns both members only once the date has parsed, so a failed
// read leaves the earlier values as they were.
bool WorldClockBuilder::Read(const std::string& body, const std::string& format) {
    std::string problem;
    const auto parsed = hw::ParseJson(body, hw::JsonLimits{maxAnswerBytes, 16}, &problem);
    if (!parsed || !parsed->is_object()) {
        errorMessage = "the world-time answer is not a JSON record" + (problem.empty() ? "" : ": " + problem);
        return false;
    }
    const nlohmann::json& doc = *parsed;
    // A missing key or a value that is not a string becomes an empty string, so an absent time
    // zone name, for example, does not fail the read.
    auto text = [&](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    WorldClockRecord read;
    read.currentDateTime = text("currentDateTime");
    read.utcOffset = text("utcOffset");
    read.dayOfTheWeek = text("dayOfTheWeek");
    read.timeZoneName = text("timeZoneName");
    read.ordinalDate = text("ordinalDate");
    read.serviceResponse = text("serviceResponse");
    if (auto it = doc.find("currentFileTime"); it != doc.end() && it->is_number_integer())
        read.currentFileTime = it->get<std::int64_t>();
    auto date = ParseCustom(read.currentDateTime, format, &problem);
    if (!date) {
        errorMessage = "currentDateTime: " + problem;
        return false;
    }
    record = read;
    worldClockDate = date;
    return true;
}

void WorldClockBuilder::Inspect(hw::Inspector& in) const {
    in("state", state);
    in("attempts", attempts);
    in("errorMessage", errorMessage);
    in("currentDateTime", record.currentDateTime);
    in("worldClockDate", worldClockDate ? FormatRoundTrip(*worldClockDate) : std::string());
}

}  // namespace highwire
