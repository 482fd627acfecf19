/*
 * Checks what the game reports to its two analytics services and the play-time text inside the
 * event names. An event method of the scheduler sends a usage event through the attached
 * UAnalytical and, except for the quit event, an app event with a value and one parameter. Both
 * reach a shared journal, which the tests empty before acting and read afterwards; the last test
 * reads the files on disk instead. UAnalytical can also be called directly, with its own clock and
 * texts. App events work only if the sequence string parsed at start-up.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ads/analytics_event_names.h"
#include "ads_fixture.h"
#include "engine/application_quit.h"
#include "platform/analytics/analytics_journal.h"
#include "platform/analytics/app_events.h"
#include "platform/analytics/usage_analytics.h"

namespace {

using ads_test::AdsFixture;
using highwire::AdsLoader;
using highwire::AnalyticsEvent;
using highwire::AnalyticsJournal;
using highwire::UAnalytical;

// Parts are cut off, not rounded, and not padded: 59.99 gives 0:0:59, and 249 = 4 * 60 + 9 gives
// 0:4:9. Hours run on past a day, so 90061 = 25 * 3600 + 61 gives 25:1:1. One table serves both
// classes, so their texts cannot drift apart.
TEST(ConvertToTime, HoursMinutesSecondsTruncated) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0:0:0"},      {59.0f, "0:0:59"},    {59.99f, "0:0:59"}, {90.0f, "0:1:30"},
        {249.0f, "0:4:9"},    {3599.9f, "0:59:59"}, {3600.0f, "1:0:0"}, {3725.7f, "1:2:5"},
        {36000.5f, "10:0:0"}, {90061.0f, "25:1:1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdsLoader::ConvertToTime(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(UAnalytical::ConvertToTime(c.seconds), c.text) << c.seconds;
    }
}

// Converting NaN, infinity or an oversized float straight to an integer is undefined in C++, so
// the formatter has to handle them first. NaN has a fixed result; for the other two any non-empty
// text will do.
TEST(ConvertToTime, ValuesNoClockReachesStayDefined) {
    EXPECT_EQ(highwire::FormatPlayTime(std::numeric_limits<float>::quiet_NaN()), "0:0:0");
    EXPECT_FALSE(highwire::FormatPlayTime(std::numeric_limits<float>::infinity()).empty());
    EXPECT_FALSE(highwire::FormatPlayTime(1e30f).empty());
}

struct EventCase {
    const char* operation;
    // A lambda without captures converts to this plain pointer, so operations with different
    // arguments fit one table.
    void (*call)(AdsLoader&);
    std::string usageName;
    // With nullptr the three fields below are not read, because the loop moves on before it
    // reaches them.
    const char* appEvent;  // nullptr: none
    float value;
    const char* parameter;
    const char* parameterValue;
};

// The value depends on the app event: play time in seconds for ContentView, the score for
// AchievedLevel and the price for Purchase. The mission number 4 appears in neither event here,
// whereas UAnalytical's own method of that name writes the number into its text.
TEST(AdsLoaderEvents, EachOperationSendsItsTwoEvents) {
    // 249 s of play: T is 0:4:9.
    const EventCase cases[] = {
        {"GameQuitLogEvent", [](AdsLoader& a) { a.GameQuitLogEvent(); }, "GameQuit_GameplayTime: 0:4:9",
         nullptr, 0, nullptr, nullptr},
        {"OpenGarageEventLog", [](AdsLoader& a) { a.OpenGarageEventLog(); }, "GarageOpened0:4:9",
         "ContentView", 249, "description", "Garage Opened"},
        {"OpenShopEventLog", [](AdsLoader& a) { a.OpenShopEventLog(); }, "ShopOpened:0:4:9", "ContentView",
         249, "description", "Shop Opened"},
        {"MissionOrLevelStartedEventLog", [](AdsLoader& a) { a.MissionOrLevelStartedEventLog(4); },
         "MissionStarted0:4:9", "ContentView", 249, "level", "Mission or Level Started"},
        {"MissionResultEventLog success", [](AdsLoader& a) { a.MissionResultEventLog(250, true); },
         "MissionComplete_Score:250Mission Status: Successfull", "AchievedLevel", 250, "description",
         "Mission or Level Complete"},
        {"MissionResultEventLog failure", [](AdsLoader& a) { a.MissionResultEventLog(0, false); },
         "MissionComplete_Score:0Mission Status: Failed", "AchievedLevel", 0, "description",
         "Mission or Level Complete"},
        {"ItemPurchaseEventLog", [](AdsLoader& a) { a.ItemPurchaseEventLog("Vehicle", 5000); },
         "ItemPurchased_Name:Vehicle_ItemPrice:5000", "Purchase", 5000, "description",
         "Item or feature Purchased"},
        {"PauseEventLog", [](AdsLoader& a) { a.PauseEventLog(); }, "GamePaused_AtGameTime:0:4:9",
         "ContentView", 249, "description", "Game Paused"},
        {"BackToMenuFromPauseEventLog", [](AdsLoader& a) { a.BackToMenuFromPauseEventLog(); },
         "BackToMenuFromPause_GameTime:0:4:9", "ContentView", 249, "description",
         "Left game play from pause"},
        {"BackToMenuFromMissionResultEventLog", [](AdsLoader& a) { a.BackToMenuFromMissionResultEventLog(); },
         "BackToMenuFromMission_GameTime:0:4:9", "ContentView", 249, "description",
         "back to menu from mission or level complete screen"},
        {"NextFromMissionResultEventLog", [](AdsLoader& a) { a.NextFromMissionResultEventLog(); },
         "NextMissionFromGameOver_GameTime0:4:9", "ContentView", 249, "description",
         "back to menu from mission or level complete screen"},
    };
    for (const auto& c : cases) {
        AdsFixture f;
        auto& journal = AnalyticsJournal::Of(f.engine);
        journal.TakeUnread();
        // Set after start-up with no frame before the call, so the clock still reads exactly 249.
        f.ads().TotalGamePlayTime = 249.0f;
        c.call(f.ads());
        const auto events = journal.TakeUnread();
        // Stops the test before events[0] and events[1] are read from a list that is too short.
        // The usage event comes first, and the checks rely on that order.
        ASSERT_EQ(events.size(), c.appEvent ? 2u : 1u) << c.operation;
        EXPECT_EQ(events[0].service, "usageAnalytics") << c.operation;
        EXPECT_EQ(events[0].name, c.usageName) << c.operation;
        EXPECT_TRUE(events[0].parameters.empty());
        if (!c.appEvent) continue;
        EXPECT_EQ(events[1].service, "appEvents");
        EXPECT_EQ(events[1].name, c.appEvent) << c.operation;
        ASSERT_TRUE(events[1].value.has_value());
        EXPECT_FLOAT_EQ(*events[1].value, c.value) << c.operation;
        // nlohmann reads a list of pairs with string keys as an object, so this expects exactly
        // one key and an extra parameter would fail.
        EXPECT_EQ(events[1].parameters, (nlohmann::json{{c.parameter, c.parameterValue}})) << c.operation;
    }
}

// Lets the clock run where the table test sets it: 360 steps of 0.25 s make 90 s, written as
// 0:1:30 in the name and sent as 90 in the value.
TEST(AdsLoaderEvents, LevelStartedNinetySecondsIn) {
    AdsFixture f;
    auto& journal = AnalyticsJournal::Of(f.engine);
    f.ads().TotalGamePlayTime = 0;
    for (int i = 0; i < 360; ++i) f.engine.Frame(0.25f);  // 0.25 s steps add up exactly
    EXPECT_EQ(f.ads().TotalGamePlayTime, 90.0f);
    journal.TakeUnread();
    f.ads().MissionOrLevelStartedEventLog(1);
    const auto events = journal.TakeUnread();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "MissionStarted0:1:30");
    EXPECT_EQ(events[1].name, highwire::AppEvents::ContentView);
    EXPECT_FLOAT_EQ(*events[1].value, 90.0f);
    EXPECT_EQ(events[1].parameters["level"], "Mission or Level Started");
}

// 40 steps of 0.25 s make 10 s. The 400 after them run at timeScale 0 and add nothing, so the
// event reads 0:0:10.
TEST(AdsLoaderEvents, PauseScreenTimeDoesNotCount) {
    AdsFixture f;
    f.ads().TotalGamePlayTime = 0;
    for (int i = 0; i < 40; ++i) f.engine.Frame(0.25f);
    f.engine.time.timeScale = 0;
    for (int i = 0; i < 400; ++i) f.engine.Frame(0.25f);
    EXPECT_EQ(f.ads().TotalGamePlayTime, 10.0f);
    AnalyticsJournal::Of(f.engine).TakeUnread();
    f.ads().PauseEventLog();
    EXPECT_EQ(AnalyticsJournal::Of(f.engine).TakeUnread()[0].name, "GamePaused_AtGameTime:0:0:10");
}

// A missing UAnalytical costs the usage event alone. The app event is sent second, so returning
// early at the gap would lose it too.
TEST(AdsLoaderEvents, WithoutAnalyticalsTheAppEventStillGoesAndTheGapIsLogged) {
    AdsFixture f;
    f.ads().Analyticals.Reset();
    AnalyticsJournal::Of(f.engine).TakeUnread();
    f.ads().OpenShopEventLog();
    const auto events = AnalyticsJournal::Of(f.engine).TakeUnread();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].service, "appEvents");
    EXPECT_TRUE(f.log.Contains("Analyticals is not set"));
}

// "0,,1" fails at its second element and app events stay uninitialised, so each call below leaves
// just its usage event.
TEST(AdsLoaderEvents, MalformedSequenceLeavesAppEventsUninitialisedSoTheyAreRefused) {
    AdsFixture f(ads_test::WithSequence("0,,1"));
    AnalyticsJournal::Of(f.engine).TakeUnread();
    f.ads().OpenGarageEventLog();
    f.ads().OpenShopEventLog();
    const auto events = AnalyticsJournal::Of(f.engine).TakeUnread();
    ASSERT_EQ(events.size(), 2u) << "only the usage-analytics events";
    EXPECT_EQ(events[0].service, "usageAnalytics");
    EXPECT_EQ(events[1].service, "usageAnalytics");
    int refusals = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. Two refused events leave a single
    // line.
    for (auto& l : f.log.lines) refusals += l.find("app events: not initialised") != std::string::npos;
    EXPECT_EQ(refusals, 1) << "said once";
}

// The clocks are set apart, 3725 s here and 5 s in the scheduler, so 1:2:5 shows which one was
// read: 3600 + 2 * 60 + 5. Called directly, these methods send no app event. Some texts differ
// from the scheduler's for the same action, such as "GarageOpened_GamePlayTime:" against
// "GarageOpened".
TEST(UAnalyticalEvents, OwnTextsOnItsOwnClock) {
    AdsFixture f;
    auto& u = *f.ads().Analyticals;
    u.TotalGamePlayTime = 3725.0f;
    f.ads().TotalGamePlayTime = 5.0f;
    auto& journal = AnalyticsJournal::Of(f.engine);
    journal.TakeUnread();
    u.GameQuitLogEvent();
    u.OpenGarageEventLog();
    u.OpenShopEventLog();
    u.MissionOrLevelStartedEventLog(7);
    u.MissionResultEventLog(250, true);
    u.ItemPurchaseEventLog("Vehicle", 3000);
    u.PauseEventLog();
    u.BackToMenuFromPauseEventLog();
    u.BackToMenuFromMissionResultEventLog();
    u.NextFromMissionResultEventLog();
    // The text goes out unchanged, with no time added.
    u.LogEvent("anything at all");
    std::vector<std::string> names;
    for (auto& e : journal.TakeUnread()) {
        EXPECT_EQ(e.service, "usageAnalytics");
        EXPECT_FALSE(e.value.has_value());
        names.push_back(e.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "GameQuit_GameplayTime: 1:2:5",
                         "GarageOpened_GamePlayTime:1:2:5",
                         "ShopOpened_GameTime:1:2:5",
                         "MissionStarted_MissionNumber:7_GameTime1:2:5",
                         "MissionComplete_Score:250Mission Status: Successfull",
                         "ItemPurchased_Name:Vehicle_ItemPrice:3000",
                         "GamePaused_AtGameTime:1:2:5",
                         "BackToMenuFromPause_GameTime:1:2:5",
                         "BackToMenuFromMission_GameTime:1:2:5",
                         "NextMissionFromGameOver_GameTime1:2:5",
                         "anything at all",
                     }));
}

// Two quit events share a prefix but come from different clocks: the scheduler's at 75 s gives
// 0:1:15, then UAnalytical's own at 2 s gives 0:0:2 when the application quit is sent.
TEST(UAnalyticalEvents, QuitSendsTheSchedulerEventThenItsOwn) {
    AdsFixture f;
    auto& u = *f.ads().Analyticals;
    u.TotalGamePlayTime = 0;
    for (int i = 0; i < 8; ++i) f.engine.Frame(0.25f);
    EXPECT_EQ(u.TotalGamePlayTime, 2.0f) << "its own clock, advanced by game time";
    f.ads().TotalGamePlayTime = 75.0f;
    auto& journal = AnalyticsJournal::Of(f.engine);
    journal.TakeUnread();
    f.ads().GameQuitLogEvent();  // the menu's quit confirmation
    hw::SendApplicationQuit(f.engine);
    std::vector<std::string> names;
    for (auto& e : journal.TakeUnread()) names.push_back(e.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"GameQuit_GameplayTime: 0:1:15", "GameQuit_GameplayTime: 0:0:2"}));
}

TEST(AnalyticsFiles, BothServicesAppendJsonLinesToTheDataFolder) {
    AdsFixture f;
    f.ads().TotalGamePlayTime = 249.0f;
    f.ads().ItemPurchaseEventLog("Vehicle", 3000);
    // Parses one JSON value per line; a broken line makes parse throw, which fails the test. A
    // file that cannot be opened gives an empty list, caught by the ASSERTs before back() is
    // called.
    auto readLines = [](const std::filesystem::path& p) {
        std::vector<nlohmann::json> out;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    };
    const auto usage = readLines(f.folder / highwire::UsageAnalytics::FileName);
    const auto app = readLines(f.folder / highwire::AppEvents::FileName);
    ASSERT_FALSE(usage.empty());
    ASSERT_FALSE(app.empty());
    // The last line is the one checked, since the files are appended to and start-up may have
    // written earlier ones.
    EXPECT_EQ(usage.back()["event"], "ItemPurchased_Name:Vehicle_ItemPrice:3000");
    EXPECT_TRUE(usage.back()["value"].is_null());
    EXPECT_EQ(app.back()["event"], "Purchase");
    EXPECT_EQ(app.back()["value"], 3000.0);
    EXPECT_EQ(app.back()["parameters"]["description"], "Item or feature Purchased");
    const std::string time = app.back()["time"];
    // Ten characters for the date, a T, twelve for the time down to milliseconds and a Z make 24,
    // whatever the clock says.
    EXPECT_EQ(time.size(), 24u) << time;  // 2024-05-01T12:00:00.000Z
    EXPECT_EQ(time.back(), 'Z');
}

}  // namespace
