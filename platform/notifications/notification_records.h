#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/notifications/notification_service.h"

namespace highwire {

// The JSON records of channels and notifications, as the desktop service stores them and the
// automation protocol lists them. Times are written twice: local ISO-8601 text for people and
// whole seconds since the epoch, which is what is read back.
nlohmann::json ChannelRecord(const NotificationChannel& channel);
nlohmann::json NotificationRecord(const ScheduledNotification& scheduled);
/// Throws nlohmann::json::exception on a record of the wrong shape.
NotificationChannel ChannelFromRecord(const nlohmann::json& record);
ScheduledNotification NotificationFromRecord(const nlohmann::json& record);
/// Local time with its offset, e.g. "2026-12-26T10:14:03+0100".
std::string LocalTimeText(WallClock::time_point time);

}  // namespace highwire
