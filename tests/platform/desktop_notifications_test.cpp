/*
 * Exercises a service that keeps notification channels and scheduled notifications in one JSON
 * file. Many tests write with one service object and open another on the same path, so what they
 * compare has gone through the file and not just through memory. The clock is injected and stands
 * still at Noon, which lets stored times be compared exactly. The last tests start the service on
 * damaged content, which has to be moved aside with a logged line, and on a path that cannot be
 * written.
 */
#include "platform/notifications/desktop_notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/notifications/notification_records.h"
#include "tests/ads/ads_fixture.h"

namespace {

using highwire::DesktopNotifications;
using highwire::Notification;
using highwire::NotificationChannel;
using highwire::WallClock;
namespace fs = std::filesystem;

// A fixed instant on a whole second, so a time survives the round trip through the file even if
// nothing finer than seconds is kept.
const WallClock::time_point Noon = WallClock::time_point(std::chrono::seconds(1'800'000'000));

NotificationChannel Channel(const std::string& id, const std::string& name) {
    NotificationChannel c;
    c.id = id;
    c.name = name;
    c.description = "Generic notifications";
    c.importance = 4;
    c.canShowBadge = false;
    c.vibrationPattern = {0, 250, 100};
    return c;
}

// The hours count from Noon. repeatInterval and color stay unset, and the round-trip test relies
// on that to see that absent values come back absent.
Notification Reminder(const std::string& text, int hours) {
    Notification n;
    n.title = "Highwire";
    n.text = text;
    n.smallIcon = "icon_1";
    n.largeIcon = "icon_0";
    n.fireTime = Noon + std::chrono::hours(hours);
    return n;
}

struct DesktopNotificationsTest : ::testing::Test {
    ads_test::TempFolder folder;
    // Built from folder, so folder has to stay declared above it.
    std::string file = (folder / DesktopNotifications::FileName).string();
    DesktopNotifications::Clock clock = [] { return Noon; };
};

TEST_F(DesktopNotificationsTest, RecordsOutliveTheServiceThatWroteThem) {
    {
        // The scope ends the writer before the reader opens the file, so later can know the
        // records only from disk.
        DesktopNotifications service(file, clock);
        service.RegisterChannel(Channel("channel_0", "Default Channel"));
        service.SendNotification(Reminder("Come back", 40), "channel_0");
    }
    DesktopNotifications later(file, clock);
    ASSERT_EQ(later.Channels().size(), 1u);
    const NotificationChannel c = later.Channels()[0];
    EXPECT_EQ(c.id, "channel_0");
    EXPECT_EQ(c.importance, 4);
    EXPECT_FALSE(c.canShowBadge);
    EXPECT_EQ(c.vibrationPattern, (std::vector<long>{0, 250, 100}));
    ASSERT_EQ(later.Scheduled().size(), 1u);
    const auto s = later.Scheduled()[0];
    EXPECT_EQ(s.channelId, "channel_0");
    // Reminder sets no sending time; the service stamps it from the injected clock.
    EXPECT_EQ(s.sentAt, Noon);
    EXPECT_EQ(s.notification.text, "Come back");
    EXPECT_EQ(s.notification.fireTime, Noon + std::chrono::hours(40));
    EXPECT_FALSE(s.notification.repeatInterval);
    EXPECT_FALSE(s.notification.color);
}

TEST_F(DesktopNotificationsTest, AChannelWithTheSameIdIsReplacedNotAdded) {
    DesktopNotifications service(file, clock);
    service.RegisterChannel(Channel("channel_0", "Old"));
    service.RegisterChannel(Channel("channel_1", "Other"));
    // The id registered first comes again after another one. It keeps its old place in the list,
    // so the result is New, Other and not Other, New.
    service.RegisterChannel(Channel("channel_0", "New"));
    DesktopNotifications later(file, clock);
    ASSERT_EQ(later.Channels().size(), 2u);
    EXPECT_EQ(later.Channels()[0].name, "New");
    EXPECT_EQ(later.Channels()[1].name, "Other");
}

TEST_F(DesktopNotificationsTest, EveryNotificationGetsAnIdNeverGivenBefore) {
    int first = 0, second = 0;
    {
        DesktopNotifications service(file, clock);
        first = service.SendNotification(Reminder("a", 36), "channel_0");
    }
    DesktopNotifications later(file, clock);
    // This service has handed out no id itself. A counter that began again with each object would
    // repeat the first id here.
    second = later.SendNotification(Reminder("b", 37), "channel_0");
    EXPECT_NE(first, second);
    EXPECT_EQ(later.Scheduled().size(), 2u);
}

TEST_F(DesktopNotificationsTest, WritesLeaveOnlyTheFinishedFile) {
    DesktopNotifications service(file, clock);
    for (int i = 0; i < 5; ++i) service.SendNotification(Reminder("x", 36 + i), "channel_0");
    // Lists the folder after five saves: a temporary file left behind by any of them would appear
    // as a second name.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{DesktopNotifications::FileName});
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["notifications"].size(), 5u);
    // The expected text goes through the same helper, so the check holds in whatever time zone the
    // machine uses.
    EXPECT_EQ(j["notifications"][0]["fireTime"], highwire::LocalTimeText(Noon + std::chrono::hours(36)));
}

TEST_F(DesktopNotificationsTest, ADamagedFileIsMovedAsideAndTheServiceStartsEmpty) {
    {
        std::ofstream out(file);
        // The text stops in the middle of an object, so it fails as JSON before any field can be
        // looked at.
        out << "{\"channels\": [ {\"id\": 3";
    }
    ads_test::LogCapture log;
    DesktopNotifications service(file, clock);
    EXPECT_TRUE(service.Channels().empty());
    EXPECT_TRUE(fs::exists(file + ".damaged")) << "kept for a look, not lost";
    EXPECT_TRUE(log.Contains("damaged notification records"));
    service.RegisterChannel(Channel("channel_0", "Default Channel"));
    // Moving the damaged file away leaves the path free: the new channel is saved there and a
    // third service reads it back.
    EXPECT_EQ(DesktopNotifications(file, clock).Channels().size(), 1u);
}

TEST_F(DesktopNotificationsTest, OversizedDeepOrOutOfRangeRecordsAreMovedAside) {
    {
        DesktopNotifications writer(file, clock);
        writer.SendNotification(Reminder("Come back", 1), "channel_0");
    }
    std::ifstream in(file);
    // A valid document to start from. The field cases below spoil one value each, so a refusal can
    // be put down to that value.
    const nlohmann::json good = nlohmann::json::parse(in);
    auto withId = [&](const char* field, int value) {
        // A field other than nextId means the id of the first notification.
        nlohmann::json j = good;
        if (std::string(field) == "nextId")
            j["nextId"] = value;
        else
            j["notifications"][0]["id"] = value;
        return j.dump();
    };
    auto With = [&](const char* pointer, const nlohmann::json& value) {
        nlohmann::json j = good;
        // Indexing a json value by pointer creates a missing member, so a field that the good
        // document leaves out can be given a bad value too.
        j[nlohmann::json::json_pointer(pointer)] = value;
        return j.dump();
    };
    // The first text is valid JSON followed by 2 MiB of spaces, so its size alone must condemn it;
    // the second is small but nests 5000 arrays. An id of the int maximum leaves no higher id to
    // give out. For number, 4294967296 is 2 to the 32nd and would turn into 0 if it were cut down
    // to a 32-bit int.
    const std::vector<std::string> files = {
        good.dump() + std::string(2u << 20, ' '),
        "{\"channels\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
        withId("id", std::numeric_limits<int>::max()),
        withId("id", -5),
        withId("nextId", std::numeric_limits<int>::max()),
        // Numbers that do not convert: past the clock's range, fractional, or past an int.
        With("/notifications/0/fireTimeEpoch", 9'300'000'000'000LL),
        With("/notifications/0/sentAtEpoch", -1),
        With("/notifications/0/repeatInterval", 9'223'372'036'854'775'807LL),
        With("/notifications/0/style", 1e300),
        With("/notifications/0/number", 4'294'967'296LL),
        With("/nextId", 2.5),
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text.substr(0, 60));
        // A copy left by the previous pass would satisfy the exists check below, so it goes first.
        fs::remove(file + ".damaged");
        { std::ofstream(file, std::ios::trunc) << text; }
        // Set up before the service, so that a line logged during construction is caught.
        ads_test::LogCapture log;
        DesktopNotifications service(file, clock);
        EXPECT_TRUE(service.Scheduled().empty());
        EXPECT_TRUE(fs::exists(file + ".damaged"));
        EXPECT_TRUE(log.Contains("damaged notification records"));
        // The service must still work after the refusal, and its numbering must not carry on from
        // a rejected id such as -5 or the int maximum.
        EXPECT_GE(service.SendNotification(Reminder("Again", 2), "channel_0"), 0);
    }
}

TEST_F(DesktopNotificationsTest, AnUnwritableFolderKeepsTheRecordsForTheSession) {
    const std::string nowhere = (folder / "missing" / DesktopNotifications::FileName).string();
    ads_test::LogCapture log;
    DesktopNotifications service(nowhere, clock);
    service.RegisterChannel(Channel("channel_0", "Default Channel"));
    // The directory is missing, so saving fails with a logged line, yet the channel stays
    // available in memory.
    EXPECT_EQ(service.Channels().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot write the notification records"));
}

}  // namespace
