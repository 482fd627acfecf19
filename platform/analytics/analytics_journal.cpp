/*
 * Keeps recent analytics events in a bounded in-memory queue shared through the engine, and
 * supplies their JSON form and timestamps. Services call Record, and a reader empties the queue
 * with TakeUnread, so each event is handed out at most once.
 */
#include "platform/analytics/analytics_journal.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/engine.h"

namespace highwire {

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json j;
    j["service"] = service;
    j["event"] = name;
    // An event without a value gets an explicit null, which keeps it distinct from a value of 0.
    j["value"] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    j["parameters"] = parameters;
    j["time"] = time;
    return j;
}

std::string AnalyticsEvent::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds; a second reading could fall into the next
    // second.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

AnalyticsJournal& AnalyticsJournal::Of(hw::Engine& engine) {
    if (auto* journal = engine.GetService<AnalyticsJournal>()) return *journal;
    auto journal = std::make_shared<AnalyticsJournal>();
    engine.SetService(journal);
    return *journal;
}

void AnalyticsJournal::Record(AnalyticsEvent event) {
    // With 4096 events waiting, the next one pushes out the oldest, so a slow reader loses the
    // start of the sequence.
    if (unread_.size() >= Capacity) unread_.pop_front();
    unread_.push_back(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsJournal::TakeUnread() {
    std::vector<AnalyticsEvent> out(std::make_move_iterator(unread_.begin()),
                                    std::make_move_iterator(unread_.end()));
    unread_.clear();
    return out;
}

}  // namespace highwire
