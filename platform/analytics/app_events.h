#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/analytics/json_lines_file.h"

namespace hw {
class Engine;
}

namespace highwire {

class AnalyticsJournal;

// The app-events service of the social platform: standard events with a value to sum and named
// parameters, kept as JSON lines in the data folder's app_events.jsonl. It has to be initialised
// first; events logged before that are refused, as the platform's SDK does.
class AppEvents {
  public:
    static constexpr const char* FileName = "app_events.jsonl";
    // Standard events and parameters.
    static constexpr const char* ContentView = "ContentView";
    static constexpr const char* AchievedLevel = "AchievedLevel";
    static constexpr const char* Purchase = "Purchase";
    static constexpr const char* Description = "description";
    static constexpr const char* Level = "level";

    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    AppEvents(std::string dataFolder, AnalyticsJournal& journal);
    /// The engine's service, opened on the data folder on first use.
    static AppEvents& Of(hw::Engine& engine);

    /// Initialises the service; onInitComplete runs once it is ready. A second call only logs.
    void Init(InitDelegate onInitComplete, HideDelegate onHideGame);
    bool IsInitialized() const { return initialized_; }
    /// Nobody signs in to the platform on this build.
    bool IsLoggedIn() const { return false; }

    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters);

    /// The window was hidden (false) or shown again (true); passed on to the hide callback.
    void SetGameShown(bool isGameShown);

    const JsonLinesFile& file() const { return file_; }

  private:
    JsonLinesFile file_;
    AnalyticsJournal& journal_;  // an engine service, like this one
    bool initialized_ = false;
    bool refusedLogged_ = false;
    HideDelegate onHideGame_;
};

}  // namespace highwire
