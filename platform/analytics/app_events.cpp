/*
 * Accepts app events once initialised and sends each to two places: a JSON lines file that lasts,
 * and the engine's shared journal for live readers. Init must run before LogAppEvent, and it also
 * stores the callback that SetGameShown forwards to.
 */
#include "platform/analytics/app_events.h"

#include <memory>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/analytics/analytics_journal.h"

namespace highwire {

AppEvents::AppEvents(std::string dataFolder, AnalyticsJournal& journal)
    : file_(std::move(dataFolder), FileName, "app events"), journal_(journal) {}

AppEvents& AppEvents::Of(hw::Engine& engine) {
    if (auto* service = engine.GetService<AppEvents>()) return *service;
    auto* folder = engine.GetService<hw::DataFolder>();
    // Without a data folder the path is empty, which makes the file drop its events, but the
    // journal still receives them.
    auto service =
        std::make_shared<AppEvents>(folder ? folder->path : std::string(), AnalyticsJournal::Of(engine));
    engine.SetService(service);
    return *service;
}

void AppEvents::Init(InitDelegate onInitComplete, HideDelegate onHideGame) {
    if (initialized_) {
        hw::LogInfo("app events: already initialised");
        return;
    }
    // Set before the callback runs, so onInitComplete can already log events.
    initialized_ = true;
    onHideGame_ = std::move(onHideGame);
    if (onInitComplete) onInitComplete();
}

void AppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters) {
    if (!initialized_) {
        // Warns only for the first refused event, to keep the log from filling up.
        if (!refusedLogged_) hw::LogWarning("app events: not initialised; events are refused until it is");
        refusedLogged_ = true;
        return;
    }
    AnalyticsEvent event;
    event.service = "appEvents";
    event.name = name;
    event.value = valueToSum;
    for (const auto& [key, value] : parameters) event.parameters[key] = value;
    event.time = AnalyticsEvent::Now();
    // The file comes first because Record takes the event by move.
    file_.Append(event.ToJson());
    journal_.Record(std::move(event));
}

void AppEvents::SetGameShown(bool isGameShown) {
    if (initialized_ && onHideGame_) onHideGame_(isGameShown);
}

}  // namespace highwire
