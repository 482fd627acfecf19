/*
 * Adds an automation command that answers with the service's current state, built from the same
 * record functions as the notifications file.
 */
#include "platform/notifications/notification_commands.h"

#include "engine/automation.h"
#include "engine/engine.h"
#include "platform/notifications/notification_records.h"
#include "platform/notifications/notification_service.h"

namespace highwire {

using nlohmann::json;

void RegisterNotificationCommands(hw::Automation& automation, hw::Engine& engine) {
    // The handler keeps a reference to the engine, which must outlive it. The service is looked up
    // on each call, so registering the command before the service works.
    automation.Register("notifications", [&engine](const json&) {
        auto* service = engine.GetService<NotificationService>();
        // Reported as an error so that a script can tell a missing service from one with empty
        // lists.
        if (!service) throw hw::AutomationError("there is no notification service");
        json channels = json::array();
        for (const auto& c : service->Channels()) channels.push_back(ChannelRecord(c));
        json scheduled = json::array();
        for (const auto& s : service->Scheduled()) scheduled.push_back(NotificationRecord(s));
        return json{{"channels", channels}, {"notifications", scheduled}};
    });
}

}  // namespace highwire
