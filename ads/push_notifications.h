#pragma once
#include <array>

#include "engine/component.h"
#include "engine/sequence.h"
#include "platform/notifications/notification_service.h"

namespace highwire {

// Schedules a one-time batch of seven reminder notifications, to bring the player back a day and a
// half to two days after the first launch: 3 s after start the channels are made, 2 s later they are
// registered, then one notification a second, each on its own channel and firing 36 to 47 whole hours
// from now. "NotificationsSent" = 1 right after the seventh makes it once per installation; a batch
// cut short leaves it 0, so the next launch sends all seven again. The switch and the texts are the
// ad scheduler's; the progress lines go to its diagnostic log.
class PushNotifications : public hw::Component {
  public:
    static constexpr int ChannelCount = 7;

    std::array<NotificationChannel, ChannelCount> channels{};

    void Start() override;
    void IntilizeNotification();
    void RegisterChannels();
    hw::Sequence SendNotifications();
    void Inspect(hw::Inspector& in) const override;

  private:
    /// A fresh whole number of hours from 36 to 47.
    int DrawDelayHours();
};

}  // namespace highwire
