/*
 * Records each custom event twice: as a line in the usage file, then as an entry in the journal
 * shared through the engine.
 */
#include "platform/analytics/usage_analytics.h"

#include <memory>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "platform/analytics/analytics_journal.h"

namespace highwire {

UsageAnalytics::UsageAnalytics(std::string dataFolder, AnalyticsJournal& journal)
    : file_(std::move(dataFolder), FileName, "usage analytics"), journal_(journal) {}

// Looks the service up first, so later calls reuse the one registered here. With no data folder
// service, the folder is passed on as an empty string.
UsageAnalytics& UsageAnalytics::Of(hw::Engine& engine) {
    if (auto* service = engine.GetService<UsageAnalytics>()) return *service;
    auto* folder = engine.GetService<hw::DataFolder>();
    auto service =
        std::make_shared<UsageAnalytics>(folder ? folder->path : std::string(), AnalyticsJournal::Of(engine));
    engine.SetService(service);
    return *service;
}

void UsageAnalytics::CustomEvent(const std::string& name, const nlohmann::json& parameters) {
    AnalyticsEvent event;
    event.service = "usageAnalytics";
    event.name = name;
    // Anything but a JSON object, such as a list or null, becomes {}.
    event.parameters = parameters.is_object() ? parameters : nlohmann::json::object();
    event.time = AnalyticsEvent::Now();
    // Append goes first because Record takes the event by move. Its result is ignored, so a line
    // the file drops still reaches the journal.
    file_.Append(event.ToJson());
    journal_.Record(std::move(event));
}

}  // namespace highwire
