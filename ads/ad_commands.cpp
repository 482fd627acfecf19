/*
 * Registers four automation commands that let a test script steer the simulated ad networks and
 * read back what the game logged and tracked. Every handler keeps a reference to the engine and
 * looks up what it needs when a command arrives, so registration may come before the networks
 * start, but the engine must outlive the handlers. "adnet" prepares a network, "ad" ends the ad on
 * screen, and "log" and "events" hand over what has gathered since they were last asked. Bad input
 * leaves as an AutomationError.
 */
#include "ads/ad_commands.h"

#include <cmath>

#include "ads/ads_loader.h"
#include "engine/automation.h"
#include "engine/engine.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/test_ad_network.h"
#include "platform/ads/test_ad_screen.h"
#include "platform/analytics/analytics_journal.h"

namespace highwire {

using nlohmann::json;

namespace {

// Comparing the value with its floor rejects fractions: 2.0 passes as 2, while 2.5 throws. The
// range is checked before the cast, because converting a double that does not fit an int is
// undefined.
int RequireWhole(const json& r, const char* field, int min, int max) {
    const double value = hw::Automation::RequireNumber(r, field);
    if (value != std::floor(value) || value < min || value > max)
        throw hw::AutomationError(std::string("\"") + field + "\" must be a whole number from " +
                                  std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(value);
}

// An absent field gives back `current`, so a command changes only the settings it names. An
// explicit JSON null counts as present and is refused.
float OptionalSeconds(const json& r, const char* field, float current) {
    auto it = r.find(field);
    if (it == r.end()) return current;
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 3600)
        throw hw::AutomationError(std::string("\"") + field + "\" must be seconds from 0 to 3600");
    return it->get<float>();
}

AdNetworks& RequireNetworks(hw::Engine& engine) {
    auto* networks = engine.GetService<AdNetworks>();
    if (!networks) throw hw::AutomationError("the ad networks are not started");
    return *networks;
}

}  // namespace

void RegisterAdCommands(hw::Automation& automation, hw::Engine& engine) {
    automation.Register("adnet", [&engine](const json& r) {
        AdNetworks& networks = RequireNetworks(engine);
        const int digit = RequireWhole(r, "network", 0, 3);
        const std::string name = hw::Automation::RequireString(r, "ready");
        const auto readiness = ParseAdReadiness(name);
        if (!readiness) throw hw::AutomationError("\"ready\" must be \"ready\", \"nofill\" or \"after\"");
        // "after" is required only for the After readiness; otherwise it is not read and the count
        // is 0.
        const int after = *readiness == AdReadiness::After ? RequireWhole(r, "after", 0, 1000000) : 0;
        TestAdNetwork& network = *networks.network(digit);
        network.SetLoadingTime(OptionalSeconds(r, "loading", network.loadingTime()));
        network.adSeconds = OptionalSeconds(r, "seconds", network.adSeconds);
        if (auto it = r.find("message"); it != r.end()) {
            if (!it->is_string()) throw hw::AutomationError("\"message\" must be a text");
            network.failureMessage = it->get<std::string>();
        }
        // Readiness is set last, once every field has been checked, so a command that throws
        // leaves it as it was.
        network.SetReadiness(*readiness, after);
        return network.Describe();
    });

    automation.Register("ad", [&engine](const json& r) {
        const std::string action = hw::Automation::RequireString(r, "action");
        TestAdEnd how;
        if (action == "finish")
            how = TestAdEnd::Finished;
        else if (action == "skip")
            how = TestAdEnd::Skipped;
        else if (action == "close")
            how = TestAdEnd::Closed;
        else
            throw hw::AutomationError("\"action\" must be \"finish\", \"skip\" or \"close\"");
        auto* networks = engine.GetService<AdNetworks>();
        TestAdScreen* screen = networks ? &networks->screen() : nullptr;
        if (!screen || !screen->showing) throw hw::AutomationError("no ad is showing");
        // The network and format are read before End, so the answer describes the ad that was
        // showing.
        json answer = {{"network", screen->network}, {"format", screen->format}};
        // An ad that had already completed reports the Finished name even when the action is
        // "skip" or "close".
        const bool completed = screen->completed || how == TestAdEnd::Finished;
        screen->End(how);
        answer["result"] = TestAdEndName(completed ? TestAdEnd::Finished : how);
        return answer;
    });

    automation.Register("log", [&engine](const json&) {
        json lines = json::array();
        if (AdsLoader* loader = engine.GetInstance<AdsLoader>())
            for (auto& line : loader->TakeLogLines()) lines.push_back(std::move(line));
        return json{{"lines", lines}};
    });

    automation.Register("events", [&engine](const json&) {
        json events = json::array();
        for (const auto& event : AnalyticsJournal::Of(engine).TakeUnread()) events.push_back(event.ToJson());
        return json{{"events", events}};
    });
}

}  // namespace highwire
