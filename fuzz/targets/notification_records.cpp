#include <string>

#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/scratch_folder.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/notifications/notification_records.h"

namespace highwire::fuzz {

// The notification records the desktop service keeps in the data folder, read when the game starts;
// then listed as the protocol lists them, and written again with one notification more.
void FuzzNotificationRecords(std::string_view input) {
    static const ScratchFolder data("notification_records");
    const std::string file = data.Write(DesktopNotifications::FileName, input);
    DesktopNotifications service(file, [] { return WallClock::time_point(std::chrono::hours(500'000)); });
    for (const auto& channel : service.Channels()) ChannelRecord(channel);
    for (const auto& scheduled : service.Scheduled()) NotificationRecord(scheduled);
    Notification reminder;
    reminder.title = "Come back";
    reminder.fireTime = service.Now() + std::chrono::hours(24);
    if (service.SendNotification(reminder, "channel_0") < 0) Broken("a notification got no id");
}

}  // namespace highwire::fuzz
