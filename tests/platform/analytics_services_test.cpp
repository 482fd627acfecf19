/*
 * Sends events through two services and checks the three places they show up: a file of JSON lines
 * for each service and one journal that both share. An Engine carrying a DataFolder service ties
 * them together, so a new Engine over the same folder acts as a new session. The journal is
 * drained while its engine lives, and the files are read back after the engines are gone. The
 * other tests cover what gets dropped: events with nowhere to be written, a call before Init, and
 * the oldest entries of a full journal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/analytics/analytics_journal.h"
#include "platform/analytics/app_events.h"
#include "platform/analytics/usage_analytics.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using highwire::AnalyticsJournal;
using highwire::AppEvents;
using highwire::UsageAnalytics;

struct Folder : testpaths::ScratchFolder {
    Folder() : ScratchFolder("analytics") {}
};

// A file that cannot be opened gives an empty vector, which the size assertions catch. A blank or
// malformed line makes parse throw and fails the test.
std::vector<nlohmann::json> ReadLines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsServices, EventsAppendAcrossSessionsAndTheJournalKeepsTheirOrder) {
    Folder folder;
    for (int session = 0; session < 2; ++session) {
        hw::Engine engine;
        engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{folder.string()}));
        auto& usage = UsageAnalytics::Of(engine);
        auto& app = AppEvents::Of(engine);
        int inits = 0;
        app.Init([&] { ++inits; }, nullptr);
        // The second Init must not run its callback, so inits stays at 1.
        app.Init([&] { ++inits; }, nullptr);
        EXPECT_EQ(inits, 1) << "initialised once";
        usage.CustomEvent("first", {{"n", session}});
        app.LogAppEvent(AppEvents::ContentView, 12.5f, {{AppEvents::Description, "Shop Opened"}});
        usage.CustomEvent("third");
        app.LogAppEvent(AppEvents::Purchase, std::nullopt, {});
        // The two services took turns above, so this order can come only from one shared journal,
        // not from two lists joined end to end.
        const auto events = AnalyticsJournal::Of(engine).TakeUnread();
        std::vector<std::string> order;
        for (auto& e : events) order.push_back(e.service + ":" + e.name);
        EXPECT_EQ(order, (std::vector<std::string>{"usageAnalytics:first", "appEvents:ContentView",
                                                   "usageAnalytics:third", "appEvents:Purchase"}));
        EXPECT_TRUE(AnalyticsJournal::Of(engine).TakeUnread().empty())
            << "only what came since the last read";
    }
    const auto usage = ReadLines(folder / UsageAnalytics::FileName);
    const auto app = ReadLines(folder / AppEvents::FileName);
    ASSERT_EQ(usage.size(), 4u) << "the second session appends";
    ASSERT_EQ(app.size(), 4u);
    // Each session writes two lines per file, so index 2 is the first line of session 1 and
    // carries n = 1.
    EXPECT_EQ(usage[2]["event"], "first");
    EXPECT_EQ(usage[2]["parameters"]["n"], 1);
    EXPECT_EQ(app[0]["value"], 12.5);
    EXPECT_EQ(app[0]["parameters"]["description"], "Shop Opened");
    // Index 1 is the Purchase: a value that was not given is written as JSON null, not left out or
    // set to 0.
    EXPECT_TRUE(app[1]["value"].is_null());
    EXPECT_TRUE(app[1]["parameters"].empty());
}

TEST(AnalyticsServices, UnwritableFolderLogsOnceAndDropsEvents) {
    Folder folder;
    const fs::path notAFolder = folder / "file";
    std::ofstream(notAFolder) << "x";
    // Two ways to have nowhere to write: a path below a regular file, where no directory can be
    // made, and an empty string, for which no DataFolder service is set.
    for (const std::string& dataFolder : {(notAFolder / "sub").string(), std::string()}) {
        hw::Engine engine;
        std::vector<std::string> warnings;
        const int sink = hw::PlatformLog::AddSink([&](hw::LogLevel level, std::string_view m) {
            if (level == hw::LogLevel::Warning) warnings.emplace_back(m);
        });
        if (!dataFolder.empty())
            engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{dataFolder}));
        auto& usage = UsageAnalytics::Of(engine);
        for (int i = 0; i < 5; ++i) usage.CustomEvent("lost " + std::to_string(i));
        // The sink refers to warnings, which dies at the end of this pass, so it must be removed
        // before then.
        hw::PlatformLog::RemoveSink(sink);
        EXPECT_EQ(warnings.size(), 1u) << dataFolder;
        EXPECT_TRUE(usage.file().failed());
        EXPECT_EQ(AnalyticsJournal::Of(engine).unread(), 5u) << "the game still sent them";
    }
}

TEST(AnalyticsServices, AppEventsBeforeInitAreRefused) {
    Folder folder;
    hw::Engine engine;
    engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{folder.string()}));
    auto& app = AppEvents::Of(engine);
    app.LogAppEvent(AppEvents::ContentView, 1.0f, {});
    EXPECT_EQ(AnalyticsJournal::Of(engine).unread(), 0u);
    EXPECT_FALSE(fs::exists(folder / AppEvents::FileName));
    std::vector<bool> shown;
    app.SetGameShown(false);  // not initialised: nobody to tell
    app.Init(nullptr, [&](bool s) { shown.push_back(s); });
    // This call and the next are the two that reach the callback. The one made before Init is not
    // replayed later.
    app.SetGameShown(false);
    app.SetGameShown(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(AnalyticsServices, JournalKeepsTheNewestWhenFull) {
    AnalyticsJournal journal;
    // Ten more than fit, so names 0 to 9 are pushed out and 10 is the oldest one left.
    for (size_t i = 0; i < AnalyticsJournal::Capacity + 10; ++i)
        journal.Record({"usageAnalytics", std::to_string(i), std::nullopt, nlohmann::json::object(), ""});
    const auto events = journal.TakeUnread();
    ASSERT_EQ(events.size(), AnalyticsJournal::Capacity);
    EXPECT_EQ(events.front().name, "10");
    EXPECT_EQ(events.back().name, std::to_string(AnalyticsJournal::Capacity + 9));
}

}  // namespace
