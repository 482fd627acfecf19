/*
 * Keeps channels and scheduled notifications in memory and mirrors them to a JSON file. The
 * constructor loads that file once; after that memory leads, and each registration or send changes
 * it first and then writes the full state out. The reader and writer share the record functions,
 * so a key added to one side has to be added to the other. File trouble is logged and not thrown,
 * so the service goes on working from memory.
 */
#include "platform/notifications/desktop_notifications.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/json_reader.h"
#include "engine/log.h"
#include "platform/notifications/notification_records.h"

namespace highwire {

using nlohmann::json;
namespace fs = std::filesystem;

// Load runs in the body, once file_ is set and nextId_ has its default of 1, which stays when
// there is nothing to read.
DesktopNotifications::DesktopNotifications(std::string file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
    Load();
}

WallClock::time_point DesktopNotifications::Now() const {
    // The test matters: calling an empty std::function throws std::bad_function_call.
    return clock_ ? clock_() : WallClock::now();
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&](const NotificationChannel& c) { return c.id == channel.id; });
    // Replacing in place keeps the channel's position in the list, and with it the order in the
    // file.
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
    Save();
}

// Ids count up from nextId_: the first one in an empty service is 1, and the file then stores
// nextId 2. The channel id is kept as given, without a lookup in channels_.
int DesktopNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
    ScheduledNotification s;
    s.id = nextId_++;
    s.channelId = channelId;
    s.sentAt = Now();
    s.notification = notification;
    scheduled_.push_back(std::move(s));
    Save();
    // Read from the stored record, as `s` has been moved from.
    return scheduled_.back().id;
}

// Reads everything into local lists and moves them into the members after the last check, so a
// record that fails halfway leaves the service empty rather than partly filled. Each kind of
// damage ends as an exception in the one handler below.
void DesktopNotifications::Load() {
    std::error_code ec;
    // A first start has no file yet, which is not damage and gets no log line.
    if (file_.empty() || !fs::exists(file_, ec)) return;
    // A few hundred records at most; anything far bigger or deeper is not ours.
    const hw::JsonLimits limits{1u << 20, 16};
    std::string error;
    try {
        const std::optional<json> parsed = hw::ReadJsonFile(file_, limits, &error);
        if (!parsed) throw std::runtime_error(error);
        const json& j = *parsed;
        std::vector<NotificationChannel> channels;
        std::vector<ScheduledNotification> scheduled;
        for (const json& r : j.at("channels")) channels.push_back(ChannelFromRecord(r));
        for (const json& r : j.at("notifications")) scheduled.push_back(NotificationFromRecord(r));
        const json& nextId = j.at("nextId");
        // Read as 64 bits before narrowing, so a value such as 4294967297 is refused instead of
        // turning into 1.
        if (!nextId.is_number_integer() || nextId.get<std::int64_t>() < 0 ||
            nextId.get<std::int64_t>() >= std::numeric_limits<int>::max())
            throw std::runtime_error("nextId " + hw::PrintableText(nextId.dump()) + " is out of range");
        int next = static_cast<int>(nextId.get<std::int64_t>());
        for (const auto& s : scheduled) {
            // The largest int is refused because s.id + 1 below would overflow.
            if (s.id < 0 || s.id == std::numeric_limits<int>::max())
                throw std::runtime_error("notification id " + std::to_string(s.id) + " is out of range");
            // New ids must lie above every stored one: with nextId 3 and a stored id 7, the next
            // id is 8.
            next = std::max(next, s.id + 1);
        }
        // Checked again because a stored id can raise it: id 2147483646 passes the loop but gives
        // 2147483647, which leaves no room for nextId_++.
        if (next < 0 || next == std::numeric_limits<int>::max())
            throw std::runtime_error("nextId " + std::to_string(next) + " is out of range");
        channels_ = std::move(channels);
        scheduled_ = std::move(scheduled);
        nextId_ = next;
    } catch (const std::exception& e) {
        const std::string aside = file_ + ".damaged";
        // Moved away because the next Save would otherwise replace the damaged file and lose its
        // contents.
        fs::rename(file_, aside, ec);
        hw::LogError(file_ + ": damaged notification records (" + hw::PrintableText(e.what()) +
                     "); moved to " + aside + ", starting with none");
    }
}

void DesktopNotifications::Save() const {
    if (file_.empty()) return;
    json j = {{"channels", json::array()}, {"notifications", json::array()}, {"nextId", nextId_}};
    for (const auto& c : channels_) j["channels"].push_back(ChannelRecord(c));
    for (const auto& s : scheduled_) j["notifications"].push_back(NotificationRecord(s));
    const std::string temp = file_ + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush comes before the check so
        // that a failed write of buffered data shows up here, while the previous file is still in
        // place.
        std::ofstream out(temp, std::ios::trunc);
        out << hw::DumpJson(j, 2) << '\n';
        out.flush();
        if (!out) {
            hw::LogError(temp + ": cannot write the notification records; they live until the game ends");
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, file_, ec);
    if (ec) hw::LogError(file_ + ": cannot replace the notification records: " + ec.message());
}

}  // namespace highwire
