#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace highwire {

// A notification channel as the device keeps it (Android's channel; iOS has none and ignores it).
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 4 high, 3 default, 2 low, 0 none
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
    std::vector<long> vibrationPattern;  // milliseconds off, on, off, ...; empty: none
};

using WallClock = std::chrono::system_clock;

// A one-time (or repeating) local notification. Fields left alone keep the service's defaults.
struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    WallClock::time_point fireTime{};
    std::optional<std::chrono::seconds> repeatInterval;  // empty: fires once
    bool shouldAutoCancel = false;
    int style = 0;  // 0: none
    std::optional<std::string> color;
    int number = 0;
    std::string group;
    std::string sortKey;
    std::string intentData;
};

// A notification the service holds: its id, its channel and when it was handed over.
struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    WallClock::time_point sentAt{};
    Notification notification;
};

// The device's notification service: channels and scheduled notifications outlive the game. Nothing
// comes back to the caller: a refused channel or notification is not reported.
class NotificationService {
  public:
    virtual ~NotificationService() = default;
    /// Registers a channel; a channel with the same id is replaced.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules a notification on a channel; returns the id the service gave it.
    virtual int SendNotification(const Notification& notification, const std::string& channelId) = 0;
    /// The device's local time now.
    virtual WallClock::time_point Now() const { return WallClock::now(); }

    virtual std::vector<NotificationChannel> Channels() const = 0;
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace highwire
