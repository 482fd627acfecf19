/*
 * Runs the reminder component through whole launches of the game and checks what it logs, which
 * channels it registers, what it schedules and when it stores its "sent" flag. A batch goes
 * through delayed steps in game time: channels are created after 3 s, registered 2 s later, and
 * then one notification leaves each second until seven are out and the flag is set. Tests build a
 * Game on a temporary folder, advance it by frames and read the notification service and the
 * preferences. Building another Game on the same folder acts as the next launch.
 */
#include "ads/push_notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_loader.h"
#include "engine/data_folder.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/pref_store.h"
#include "engine/remote_config.h"
#include "engine/settings.h"
#include "menu/saved_state.h"
#include "platform/notifications/desktop_notifications.h"
#include "tests/ads/ads_fixture.h"

namespace {

using highwire::DesktopNotifications;
using highwire::PushNotifications;
using highwire::ScheduledNotification;

// Compared as a whole line, markup included, so it must match the component's text exactly.
const std::string Reminder =
    "<color=red>Local Notification:</color> Make sure you have entered strings in AdsLoader "
    "NotificationStrings";

// Any fixed moment would do, since the tests look just at distances from it.
const highwire::WallClock::time_point DeviceNow{std::chrono::seconds(1'800'000'000)};

std::vector<std::string> SevenTexts() {
    return {"one", "two", "three", "four", "five", "six", "seven"};
}

// What can differ between launches. The default is a full set of seven texts with sending switched
// on, which leads to a complete batch.
struct Launch {
    bool sendNotifications = true;
    std::vector<std::string> texts = SevenTexts();
    std::uint32_t seed = 1;
};

// One launch of the game: the scheduler with its switch and texts, and the reminder component on an
// object of an ordinary scene "Menu". The saved state and the notification records live in `folder`,
// so a second launch on the same folder sees what the first left.
struct Game {
    hw::Engine engine;
    // Shared with the engine, so that tests can read channels and scheduled notifications
    // directly.
    std::shared_ptr<DesktopNotifications> service;

    // Static because it is called in the initializer list to build the engine, which takes its
    // seed at construction.
    static hw::EngineConfig Config(std::uint32_t seed) {
        hw::EngineConfig c;
        c.seed = seed;
        return c;
    }

    Game(const ads_test::TempFolder& folder, Launch launch) : engine(Config(launch.seed)) {
        const std::string dir = folder.string();
        // Preferences and notification records lie in the same folder on disk; that is what
        // carries the flag and the earlier sends over to the next launch.
        engine.SetService(std::make_shared<hw::PrefStore>(dir + "/prefs.db"));
        engine.SetService(std::make_shared<hw::RemoteConfig>());
        engine.SetService(std::make_shared<hw::Device>(hw::DevicePlatform::Desktop, true));
        engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{dir}));
        // The product name becomes the title of each notification and the two icon names are
        // copied into it, as the batch test checks.
        engine.SetService(std::make_shared<hw::Settings>(
            hw::Settings::FromJson({{"productName", "Stunt Test"},
                                    {"notifications", {{"smallIcon", "icon_1"}, {"largeIcon", "icon_0"}}}})));
        // The device's clock stands still, so that fire times read as whole hours from the send.
        service = std::make_shared<DesktopNotifications>(dir + "/" + DesktopNotifications::FileName,
                                                         [] { return DeviceNow; });
        // Registered under the interface type, so that code asking for a NotificationService finds
        // this desktop version.
        engine.SetService<highwire::NotificationService>(service);
        engine.RegisterScene("Menu", [launch](hw::Scene& s) {
            auto& loader = s.CreateRoot("AdsLoader").AddComponent<highwire::AdsLoader>();
            // The switch and the texts are set while the scene is being built, before the first
            // frame runs the reminder component.
            loader.SendNotifications = launch.sendNotifications;
            loader.NotificationStrings = launch.texts;
            s.CreateRoot("Reminders").AddComponent<PushNotifications>();
        });
        // An empty scene to move to, which takes the reminder component away in the middle of a
        // batch.
        engine.RegisterScene("Elsewhere", [](hw::Scene&) {});
        engine.LoadSceneNow("Menu");
        engine.Frame();
        Lines();  // the scheduler's own start-up lines
    }

    hw::PrefStore& prefs() { return *engine.GetService<hw::PrefStore>(); }
    highwire::AdsLoader& ads() { return *highwire::AdsLoader::instance(); }
    /// The diagnostic lines since the last call, without the ad networks' own.
    std::vector<std::string> Lines() {
        // Taking the lines also empties the scheduler's list, so each call returns just what is
        // new.
        std::vector<std::string> out;
        for (auto& line : ads().TakeLogLines())
            if (!line.starts_with("Ad network ")) out.push_back(line);
        return out;
    }
    // Converts to frames at 60 a second, rounded to the nearest: 5.5 s gives 330 frames. This is
    // game time just while the time scale is 1.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }
    size_t Sent() const { return service->Scheduled().size(); }
};

TEST(PushNotifications, AlreadySentLogsOnlyTheReminderAndTouchesNoChannel) {
    ads_test::TempFolder folder;
    ads_test::LogCapture platformLog;
    Game game(folder, {});
    // The flag is set after the first frame has run and still stops the batch, because the
    // component reads it in its delayed call and not at start.
    game.prefs().SetInt(highwire::keys::NotificationsSent, 1);
    game.Seconds(30);
    EXPECT_EQ(game.Lines(), std::vector<std::string>{Reminder});
    EXPECT_EQ(platformLog.Count(Reminder), 1);
    EXPECT_TRUE(game.service->Channels().empty());
    EXPECT_EQ(game.Sent(), 0u);
}

TEST(PushNotifications, SwitchedOffDoesNothingAndLogsNothing) {
    ads_test::TempFolder folder;
    ads_test::LogCapture platformLog;
    Launch launch;
    launch.sendNotifications = false;
    Game game(folder, launch);
    // Well beyond the 12 s a full batch takes, so nothing can still be on its way.
    game.Seconds(30);
    EXPECT_TRUE(game.Lines().empty());
    EXPECT_EQ(platformLog.Count(Reminder), 0);
    EXPECT_TRUE(game.service->Channels().empty());
    EXPECT_EQ(game.prefs().GetInt(highwire::keys::NotificationsSent), 0);
}

TEST(PushNotifications, SevenNotificationsOneSecondApartOnTheirOwnChannels) {
    ads_test::TempFolder folder;
    Game game(folder, {});
    // Game time of each frame in which a notification was handed over, and of the stored flag.
    std::vector<double> sentAt;
    double flaggedAt = -1;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // The count is compared around each single frame, which gives the exact game time of a
        // send.
        const size_t before = game.Sent();
        game.engine.Frame();
        if (game.Sent() > before) sentAt.push_back(game.engine.time.time);
        if (flaggedAt < 0 && game.prefs().GetInt(highwire::keys::NotificationsSent) == 1)
            flaggedAt = game.engine.time.time;
    }
    ASSERT_EQ(sentAt.size(), 7u);
    // 3 s to the channels, 2 s to their registration, then one a second.
    for (size_t i = 0; i < sentAt.size(); ++i) EXPECT_NEAR(sentAt[i], 6.0 + i, 0.05) << i;
    // Both times are taken from the same frame's clock, so they have to be equal and not merely
    // close.
    EXPECT_NEAR(flaggedAt, sentAt.back(), 1e-9) << "stored right after the seventh";

    std::vector<std::string> expected = {Reminder, "Creating Channels...."};
    for (int i = 0; i < 7; ++i)
        expected.push_back("Channels" + std::to_string(i) + " - channel_" + std::to_string(i) + " created.");
    expected.push_back("Registering Channels ");
    for (int i = 0; i < 7; ++i) expected.push_back("Registered Channel channel_" + std::to_string(i));
    for (int i = 0; i < 7; ++i) expected.push_back("Notification sent: " + std::to_string(i));
    // Comparing the whole list also fixes the order: creation finishes for the seven channels
    // before registration begins, and registration before the first send.
    EXPECT_EQ(game.Lines(), expected);

    const auto channels = game.service->Channels();
    ASSERT_EQ(channels.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const auto& c = channels[i];
        EXPECT_EQ(c.id, "channel_" + std::to_string(i));
        EXPECT_EQ(c.name, "Default Channel");
        EXPECT_EQ(c.description, "Generic notifications");
        EXPECT_EQ(c.importance, 4);
        EXPECT_FALSE(c.canBypassDnd);
        EXPECT_FALSE(c.canShowBadge);
        EXPECT_FALSE(c.enableLights);
        EXPECT_FALSE(c.enableVibration);
        EXPECT_EQ(c.lockScreenVisibility, 0);
        EXPECT_TRUE(c.vibrationPattern.empty());
    }
    const auto sent = game.service->Scheduled();
    ASSERT_EQ(sent.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const ScheduledNotification& s = sent[i];
        EXPECT_EQ(s.channelId, "channel_" + std::to_string(i));
        EXPECT_EQ(s.notification.title, "Stunt Test");
        EXPECT_EQ(s.notification.text, SevenTexts()[i]);
        EXPECT_EQ(s.notification.smallIcon, "icon_1");
        EXPECT_EQ(s.notification.largeIcon, "icon_0");
        EXPECT_FALSE(s.notification.repeatInterval);
        EXPECT_FALSE(s.notification.shouldAutoCancel);
        EXPECT_EQ(s.notification.number, 0);
        EXPECT_EQ(s.sentAt, DeviceNow);
        const auto ahead = s.notification.fireTime - DeviceNow;
        // The remainder after dividing by one hour is zero just for whole hours. This works
        // because the service's clock stands still between the sends.
        EXPECT_EQ(ahead % std::chrono::hours(1), std::chrono::seconds(0)) << "whole hours";
        EXPECT_GE(ahead, std::chrono::hours(36));
        EXPECT_LE(ahead, std::chrono::hours(47));
    }
}

TEST(PushNotifications, EveryWholeHourFrom36To47IsDrawnAndNoOther) {
    std::set<long> hours;
    // Thirty seeds with seven sends each give 210 draws for twelve possible hours, enough to meet
    // each of them. The seeds are fixed, so the draws are the same on each run.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        ads_test::TempFolder folder;
        Launch launch;
        launch.seed = seed;
        Game game(folder, launch);
        // The last send is at 12 s, so 13 s covers the full batch.
        game.Seconds(13);
        for (const auto& s : game.service->Scheduled())
            hours.insert(
                std::chrono::duration_cast<std::chrono::hours>(s.notification.fireTime - s.sentAt).count());
    }
    std::set<long> all;
    for (long h = 36; h <= 47; ++h) all.insert(h);
    // Comparing sets catches both a missing hour and one outside the range, such as 48.
    EXPECT_EQ(hours, all);
}

TEST(PushNotifications, TimeScaleZeroHoldsTheCallsAndTheWaits) {
    ads_test::TempFolder folder;
    Game game(folder, {});
    game.Seconds(2);
    game.engine.time.timeScale = 0;
    game.Seconds(30);
    EXPECT_TRUE(game.Lines().empty()) << "the 3 s call waits";
    game.engine.time.timeScale = 1;
    // 2 + 5.5 = 7.5 s, which is past the sends at 6 s and 7 s but before the one at 8 s.
    game.Seconds(5.5);  // 7.5 s of game time: two sent
    EXPECT_EQ(game.Sent(), 2u);
    game.engine.time.timeScale = 0;
    game.Seconds(30);
    EXPECT_EQ(game.Sent(), 2u) << "the one-second waits hold";
    EXPECT_EQ(game.prefs().GetInt(highwire::keys::NotificationsSent), 0);
    game.engine.time.timeScale = 1;
    // Brings game time to 13.5 s, past the seventh send at 12 s; the time spent at scale 0 has not
    // counted.
    game.Seconds(6);
    EXPECT_EQ(game.Sent(), 7u);
    EXPECT_EQ(game.prefs().GetInt(highwire::keys::NotificationsSent), 1);
}

TEST(PushNotifications, FewerTextsStopAtTheFirstMissingOneAndLeaveTheFlag) {
    ads_test::TempFolder folder;
    Launch launch;
    // Four entries, the second one empty. The batch ends at index 4 because no entry exists there,
    // not at index 1, where the entry is merely blank.
    launch.texts = {"a", "", "c", "d"};
    Game game(folder, launch);
    game.Seconds(30);
    const auto sent = game.service->Scheduled();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].notification.text, "") << "an empty text is sent as it is";
    EXPECT_EQ(sent[3].channelId, "channel_3");
    // The flag stands for a complete batch of seven, so four sends do not set it.
    EXPECT_EQ(game.prefs().GetInt(highwire::keys::NotificationsSent), 0);
    const auto lines = game.Lines();
    EXPECT_EQ(lines.back(), "Notification sent: 3");
}

// A batch cut short after four sends, by leaving the component's scene or by closing the game.
class InterruptedBatch : public ::testing::TestWithParam<bool> {};

TEST_P(InterruptedBatch, TheNextLaunchSendsAllSevenAgain) {
    const bool leaveScene = GetParam();
    ads_test::TempFolder folder;
    {
        // The inner scope ends the first game before the second is built on its folder, as a real
        // exit would.
        Game first(folder, {});
        // The sends at 6, 7, 8 and 9 s are out and the one at 10 s is not.
        first.Seconds(9.5);
        ASSERT_EQ(first.Sent(), 4u);
        if (leaveScene) {
            first.engine.LoadScene("Elsewhere");
            // Long enough for the other three sends, had the batch outlived its scene.
            first.Seconds(20);
            EXPECT_EQ(first.Sent(), 4u);
        }
        EXPECT_EQ(first.prefs().GetInt(highwire::keys::NotificationsSent), 0);
    }
    Game second(folder, {});
    EXPECT_EQ(second.Sent(), 4u) << "the earlier four stay scheduled";
    second.Seconds(13);
    // The batch starts again from the first text instead of continuing at the fifth: 4 + 7 = 11.
    EXPECT_EQ(second.Sent(), 11u);
    EXPECT_EQ(second.service->Channels().size(), 7u) << "registered again with the same ids";
    EXPECT_EQ(second.prefs().GetInt(highwire::keys::NotificationsSent), 1);

    Game third(folder, {});
    // The third launch finds the flag stored by the second, so the count stays at 11.
    third.Seconds(20);
    EXPECT_EQ(third.Sent(), 11u) << "once per installation";
}

// Runs the test for both parameter values; true leaves the scene first, false just closes the
// game.
INSTANTIATE_TEST_SUITE_P(LeaveOrClose, InterruptedBatch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SceneLeft" : "GameClosed"; });

}  // namespace
