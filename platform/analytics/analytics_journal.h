#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hw {
class Engine;
}

namespace highwire {

// One event as an analytics service received it.
struct AnalyticsEvent {
    std::string service;  // "usageAnalytics" or "appEvents"
    std::string name;
    std::optional<float> value;  // the value to sum, when the event has one
    nlohmann::json parameters = nlohmann::json::object();
    std::string time;  // wall clock, UTC, ISO 8601 with milliseconds

    nlohmann::json ToJson() const;
    /// The wall clock now, in the format of `time`.
    static std::string Now();
};

// The events both services received, in order, until a tool reads them. Oldest entries go first
// once the journal is full, so a long session without a reader stays small.
class AnalyticsJournal {
  public:
    static constexpr std::size_t Capacity = 4096;
    /// The engine's journal, created on first use.
    static AnalyticsJournal& Of(hw::Engine& engine);

    void Record(AnalyticsEvent event);
    /// Every event recorded since the last call.
    std::vector<AnalyticsEvent> TakeUnread();
    std::size_t unread() const { return unread_.size(); }

  private:
    std::deque<AnalyticsEvent> unread_;
};

}  // namespace highwire
