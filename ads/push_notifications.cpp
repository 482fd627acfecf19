/*
 * Runs a chain of timed steps, each started by the one before: Start, IntilizeNotification,
 * RegisterChannels, then the SendNotifications sequence. The channels array carries the channel
 * data from the second step to the third, while the last step refers to channels by id alone. The
 * saved NotificationsSent value is read before any channel is built and written after the last
 * send, so a chain that stops anywhere in between leaves it untouched.
 */
#include "ads/push_notifications.h"

#include <chrono>
#include <string>

#include "ads/ads_loader.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "menu/saved_state.h"

namespace highwire {

namespace {

void Log(const std::string& line) {
    // Lines are dropped silently while no AdsLoader is live.
    if (AdsLoader* loader = AdsLoader::instance()) loader->Log(line);
}

std::string Setting(hw::Engine& engine, const char* key, const char* fallback) {
    // The fallback serves both when there is no settings service and when the service has no value
    // for the key.
    const auto* settings = engine.GetService<hw::Settings>();
    return settings ? settings->GetString(key, fallback) : fallback;
}

}  // namespace

void PushNotifications::Start() {
    Invoke(&PushNotifications::IntilizeNotification, 3.0f);
}

void PushNotifications::IntilizeNotification() {
    AdsLoader* loader = AdsLoader::instance();
    // Tested after the delay, not in Start, so an AdsLoader that comes up within the first three
    // seconds still counts.
    if (!loader || !loader->SendNotifications) return;
    const std::string reminder =
        "<color=red>Local Notification:</color> Make sure you have entered strings in AdsLoader "
        "NotificationStrings";
    hw::LogInfo(reminder);
    Log(reminder);
    // The reminder above is logged at every start with notifications switched on; only the batch
    // itself is held back once it has been sent.
    if (SavedState::Of(engine()).GetInt(keys::NotificationsSent) != 0) return;

    Log("Creating Channels....");
    const std::string name = Setting(engine(), "notifications/channelName", "Default Channel");
    const std::string description =
        Setting(engine(), "notifications/channelDescription", "Generic notifications");
    for (int i = 0; i < ChannelCount; ++i) {
        NotificationChannel& c = channels[i];
        // Starts from a blank channel, so a second run carries nothing over from the first.
        c = NotificationChannel{};
        // These ids, "channel_0" to "channel_6", must match the strings SendNotifications builds,
        // since nothing else ties a notification to its channel.
        c.id = "channel_" + std::to_string(i);
        c.name = name;
        c.description = description;
        c.importance = 4;
        c.canBypassDnd = false;
        c.canShowBadge = false;
        c.enableLights = false;
        c.enableVibration = false;
        c.lockScreenVisibility = 0;
        c.vibrationPattern.clear();
        Log("Channels" + std::to_string(i) + " - " + c.id + " created.");
    }
    Invoke(&PushNotifications::RegisterChannels, 2.0f);
}

void PushNotifications::RegisterChannels() {
    Log("Registering Channels ");
    auto* service = engine().GetService<NotificationService>();
    if (!service) {
        // Nothing reaches the device, so nothing is marked as sent: the next launch tries again.
        hw::LogError("no notification service: the reminder notifications are not scheduled");
        return;
    }
    // All channels are registered before the sequence starts, so each notification finds its
    // channel known to the service.
    for (const NotificationChannel& c : channels) {
        service->RegisterChannel(c);
        Log("Registered Channel " + c.id);
    }
    StartSequence("SendNotifications", SendNotifications());
}

hw::Sequence PushNotifications::SendNotifications() {
    // Title and icons are read once, before the first wait, so the whole batch shares them.
    const std::string title = Setting(engine(), "productName", "Highwire");
    const std::string smallIcon = Setting(engine(), "notifications/smallIcon", "icon_1");
    const std::string largeIcon = Setting(engine(), "notifications/largeIcon", "icon_0");
    for (int i = 0;; ++i) {
        // Tested at the top, before the wait, so the mark is saved straight after the last send
        // and not a second later.
        if (i == ChannelCount) {
            SavedState::Of(engine()).SetInt(keys::NotificationsSent, 1);
            co_return;
        }
        co_await hw::WaitSeconds(1.0);
        // Fetched again after each wait, as either may have gone meanwhile. With five texts,
        // passes 0 to 4 send and pass 5 ends the batch.
        AdsLoader* loader = AdsLoader::instance();
        auto* service = engine().GetService<NotificationService>();
        // Texts that run short end the batch unmarked; the ones sent stay scheduled.
        if (!loader || !service || i >= static_cast<int>(loader->NotificationStrings.size())) co_return;
        Notification n;
        n.title = title;
        n.text = loader->NotificationStrings[i];
        n.smallIcon = smallIcon;
        n.largeIcon = largeIcon;
        // Each notification draws its own delay, so a later text can fire before an earlier one,
        // and two can fall close together.
        n.fireTime = service->Now() + std::chrono::hours(DrawDelayHours());
        service->SendNotification(n, "channel_" + std::to_string(i));
        Log("Notification sent: " + std::to_string(i));
    }
}

int PushNotifications::DrawDelayHours() {
    // Range leaves out its upper bound, hence 48 for a longest delay of 47 hours.
    return engine().random().Range(36, 48);
}

void PushNotifications::Inspect(hw::Inspector& in) const {
    nlohmann::json list = nlohmann::json::array();
    // Before IntilizeNotification has built the channels, the list has the same length but blank
    // ids.
    for (const NotificationChannel& c : channels) list.push_back(c.id);
    in("channels", list);
}

}  // namespace highwire
