/*
 * Converts channels and scheduled notifications to JSON records and back. Writing turns each time
 * into local text and epoch seconds; reading takes the seconds, checks number ranges and throws on
 * the first field that does not fit. Every key the readers ask for is required, so the writers put
 * all of them in, with null for an absent optional value. DesktopNotifications::Load catches what
 * the readers throw and treats the whole file as damaged.
 */
#include "platform/notifications/notification_records.h"

#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace highwire {

using nlohmann::json;

namespace {

// Drops the fraction of a second, so a time sent at 10:14:03.9 comes back as 10:14:03.0.
long long EpochSeconds(WallClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Records come from a file that can be damaged: a number is read only when it is whole and fits.
template <class T>
T Whole(const json& v, const std::string& what, long long min = std::numeric_limits<T>::min(),
        long long max = std::numeric_limits<T>::max()) {
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each kind is compared in its own type. For an int, 2147483648 fails the first test; for a
    // range starting at 0, -1 fails the second; 3.0 is a floating-point number and fails both. The
    // unsigned branch skips `min`, which holds while no caller passes a minimum above 0.
    const bool fits = v.is_number_unsigned()  ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                      : v.is_number_integer() ? v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max
                                              : false;
    if (!fits)
        throw std::runtime_error("\"" + what + "\" is not a whole number from " + std::to_string(min) +
                                 " to " + std::to_string(max));
    // Reading as signed cannot overflow here, since the value is at most `max`, itself a long
    // long.
    return static_cast<T>(v.get<std::int64_t>());
}

// Times from 1970 to 2096 and intervals of as long: both, and their sum, fit the clock's nanoseconds.
constexpr long long MaxEpochSeconds = 4'000'000'000;

// The conversion multiplies up to the clock's unit. In nanoseconds the largest accepted value
// gives 4e18, and a time plus an interval 8e18, below the 64-bit limit of about 9.22e18.
WallClock::time_point FromEpoch(long long seconds) {
    return WallClock::time_point(std::chrono::seconds(seconds));
}

}  // namespace

std::string LocalTimeText(WallClock::time_point time) {
    const std::time_t t = WallClock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would share one static buffer between
    // threads.
    localtime_r(&t, &local);
    char text[40];
    // A four-digit year gives 24 characters, well within the buffer. strftime returns 0 when the
    // text does not fit, which would make the result empty.
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return std::string(text, n);
}

// ChannelFromRecord reads these same keys and throws when one is missing, so a renamed key makes
// files already written unreadable.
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
    // The two optional fields start as null so that their keys are present even when unset; the
    // reader's at() would throw on a missing key.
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
    // Written as a plain count of seconds, so 90 minutes becomes 5400.
    if (n.repeatInterval) record["repeatInterval"] = n.repeatInterval->count();
    if (n.color) record["color"] = *n.color;
    return record;
}

// A missing key or a wrong type throws a json exception, a bad number a std::runtime_error; both
// derive from std::exception. Integers go through Whole because a plain get<int> would quietly
// turn 2.7 into 2.
NotificationChannel ChannelFromRecord(const json& r) {
    NotificationChannel c;
    c.id = r.at("id").get<std::string>();
    c.name = r.at("name").get<std::string>();
    c.description = r.at("description").get<std::string>();
    c.importance = Whole<int>(r.at("importance"), "importance");
    c.canBypassDnd = r.at("canBypassDnd").get<bool>();
    c.canShowBadge = r.at("canShowBadge").get<bool>();
    c.enableLights = r.at("enableLights").get<bool>();
    c.enableVibration = r.at("enableVibration").get<bool>();
    c.lockScreenVisibility = Whole<int>(r.at("lockScreenVisibility"), "lockScreenVisibility");
    const json& pattern = r.at("vibrationPattern");
    // Needed because a range-for over a bare number visits it once, so a pattern of 200 would
    // otherwise pass as a one-step list.
    if (!pattern.is_array()) throw std::runtime_error("\"vibrationPattern\" is not a list");
    for (const json& step : pattern) c.vibrationPattern.push_back(Whole<long>(step, "vibrationPattern"));
    return c;
}

ScheduledNotification NotificationFromRecord(const json& r) {
    ScheduledNotification s;
    s.id = Whole<int>(r.at("id"), "id");
    s.channelId = r.at("channelId").get<std::string>();
    // Zero is accepted, as that is how a default time_point is stored.
    s.sentAt = FromEpoch(Whole<long long>(r.at("sentAtEpoch"), "sentAtEpoch", 0, MaxEpochSeconds));
    Notification& n = s.notification;
    n.title = r.at("title").get<std::string>();
    n.text = r.at("text").get<std::string>();
    n.smallIcon = r.at("smallIcon").get<std::string>();
    n.largeIcon = r.at("largeIcon").get<std::string>();
    n.fireTime = FromEpoch(Whole<long long>(r.at("fireTimeEpoch"), "fireTimeEpoch", 0, MaxEpochSeconds));
    // Null leaves the optional empty, so the notification fires once; a stored 0 is kept as an
    // interval of zero seconds. A negative interval is refused.
    if (const json& repeat = r.at("repeatInterval"); !repeat.is_null())
        n.repeatInterval =
            std::chrono::seconds(Whole<long long>(repeat, "repeatInterval", 0, MaxEpochSeconds));
    n.shouldAutoCancel = r.at("shouldAutoCancel").get<bool>();
    n.style = Whole<int>(r.at("style"), "style");
    if (const json& color = r.at("color"); !color.is_null()) n.color = color.get<std::string>();
    n.number = Whole<int>(r.at("number"), "number");
    n.group = r.at("group").get<std::string>();
    n.sortKey = r.at("sortKey").get<std::string>();
    n.intentData = r.at("intentData").get<std::string>();
    return s;
}

}  // namespace highwire
