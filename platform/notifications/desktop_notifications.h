#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/notifications/notification_service.h"

namespace highwire {

// The desktop stand-in for the phone's notification service: registered channels and scheduled
// notifications are records in one JSON file of the data folder, so they outlive the game as on a
// phone. Every change rewrites the file through a temporary file and a rename, so a crash never
// leaves half a file. A damaged file is moved aside with a log line and the service starts empty.
class DesktopNotifications : public NotificationService {
  public:
    using Clock = std::function<WallClock::time_point()>;
    /// `file` empty: records live in memory only (no data folder). `clock` empty: the system clock.
    explicit DesktopNotifications(std::string file, Clock clock = {});

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    WallClock::time_point Now() const override;
    std::vector<NotificationChannel> Channels() const override { return channels_; }
    std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

    const std::string& file() const { return file_; }
    /// The file name in the data folder.
    static constexpr const char* FileName = "notifications.json";

  private:
    void Load();
    void Save() const;

    std::string file_;
    Clock clock_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
};

}  // namespace highwire
