#include "platform/notifications/notification_records.h"

#include <ctime>

namespace highwire {

using nlohmann::json;

namespace {

long long EpochSeconds(WallClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

WallClock::time_point FromEpoch(long long seconds) {
    return WallClock::time_point(std::chrono::seconds(seconds));
}

}  // namespace

std::string LocalTimeText(WallClock::time_point time) {
    const std::time_t t = WallClock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return std::string(text, n);
}

json ChannelRecord(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", c.importance},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"lockScreenVisibility", c.lockScreenVisibility},
            {"vibrationPattern", c.vibrationPattern}};
}

json NotificationRecord(const ScheduledNotification& s) {
    const Notification& n = s.notification;
    json record = {{"id", s.id},
                   {"channelId", s.channelId},
                   {"sentAt", LocalTimeText(s.sentAt)},
                   {"sentAtEpoch", EpochSeconds(s.sentAt)},
                   {"title", n.title},
                   {"text", n.text},
                   {"smallIcon", n.smallIcon},
                   {"largeIcon", n.largeIcon},
                   {"fireTime", LocalTimeText(n.fireTime)},
                   {"fireTimeEpoch", EpochSeconds(n.fireTime)},
                   {"repeatInterval", nullptr},
                   {"shouldAutoCancel", n.shouldAutoCancel},
                   {"style", n.style},
                   {"color", nullptr},
                   {"number", n.number},
                   {"group", n.group},
                   {"sortKey", n.sortKey},
                   {"intentData", n.intentData}};
    if (n.repeatInterval) record["repeatInterval"] = n.repeatInterval->count();
    if (n.color) record["color"] = *n.color;
    return record;
}

NotificationChannel ChannelFromRecord(const json& r) {
    NotificationChannel c;
    c.id = r.at("id").get<std::string>();
    c.name = r.at("name").get<std::string>();
    c.description = r.at("description").get<std::string>();
    c.importance = r.at("importance").get<int>();
    c.canBypassDnd = r.at("canBypassDnd").get<bool>();
    c.canShowBadge = r.at("canShowBadge").get<bool>();
    c.enableLights = r.at("enableLights").get<bool>();
    c.enableVibration = r.at("enableVibration").get<bool>();
    c.lockScreenVisibility = r.at("lockScreenVisibility").get<int>();
    c.vibrationPattern = r.at("vibrationPattern").get<std::vector<long>>();
    return c;
}

ScheduledNotification NotificationFromRecord(const json& r) {
    ScheduledNotification s;
    s.id = r.at("id").get<int>();
    s.channelId = r.at("channelId").get<std::string>();
    s.sentAt = FromEpoch(r.at("sentAtEpoch").get<long long>());
    Notification& n = s.notification;
    n.title = r.at("title").get<std::string>();
    n.text = r.at("text").get<std::string>();
    n.smallIcon = r.at("smallIcon").get<std::string>();
    n.largeIcon = r.at("largeIcon").get<std::string>();
    n.fireTime = FromEpoch(r.at("fireTimeEpoch").get<long long>());
    if (const json& repeat = r.at("repeatInterval"); !repeat.is_null())
        n.repeatInterval = std::chrono::seconds(repeat.get<long long>());
    n.shouldAutoCancel = r.at("shouldAutoCancel").get<bool>();
    n.style = r.at("style").get<int>();
    if (const json& color = r.at("color"); !color.is_null()) n.color = color.get<std::string>();
    n.number = r.at("number").get<int>();
    n.group = r.at("group").get<std::string>();
    n.sortKey = r.at("sortKey").get<std::string>();
    n.intentData = r.at("intentData").get<std::string>();
    return s;
}

}  // namespace highwire
