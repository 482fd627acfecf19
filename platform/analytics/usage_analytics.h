#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/json_lines_file.h"

namespace hw {
class Engine;
}

namespace highwire {

class AnalyticsJournal;

// The platform's usage-analytics service: named custom events with optional parameters, kept as
// JSON lines in the data folder's usage_analytics.jsonl.
class UsageAnalytics {
  public:
    static constexpr const char* FileName = "usage_analytics.jsonl";

    UsageAnalytics(std::string dataFolder, AnalyticsJournal& journal);
    /// The engine's service, opened on the data folder on first use.
    static UsageAnalytics& Of(hw::Engine& engine);

    void CustomEvent(const std::string& name, const nlohmann::json& parameters = nlohmann::json::object());
    const JsonLinesFile& file() const { return file_; }

  private:
    JsonLinesFile file_;
    AnalyticsJournal& journal_;  // an engine service, like this one
};

}  // namespace highwire
