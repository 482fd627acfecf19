/*
 * Checks the short messages shown over the game: how long they stay, how they queue and that they
 * leave touches and scenes alone. Tests ask for a toast, run frames and look at both the toast's
 * own state and the objects it puts on its canvas. The times are tested from both sides, just
 * before and just after a message should go.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "platform/toast/toast.h"

namespace {

using highwire::Toast;

struct ToastFixture {
    hw::Engine engine;
    std::vector<std::string> log;
    // Handle of the log sink, kept so that the destructor can take it out again.
    int sink;
    ToastFixture() {
        engine.SetService(std::make_shared<hw::UiScreen>());
        engine.SetService(std::make_shared<hw::EventSystem>(engine));
        sink = hw::PlatformLog::AddSink([this](hw::LogLevel, std::string_view m) { log.emplace_back(m); });
    }
    // The sink writes into log through this, so it has to be gone before the members are
    // destroyed.
    ~ToastFixture() { hw::PlatformLog::RemoveSink(sink); }
    void Seconds(float s) {
        // The half rounds to the nearest frame at 60 frames per second.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.Frame();
    }
    hw::GameObject* panel() { return engine.FindByPath("Toast/Panel"); }
};

TEST(Toast, ShortAndLongMessagesShowOnTheOverlayForTheirTimeAndAreLogged) {
    struct Case {
        bool longToast;
        float seconds;
    };
    for (const Case c : {Case{false, Toast::ShortSeconds}, Case{true, Toast::LongSeconds}}) {
        ToastFixture f;
        auto& toast = Toast::Of(f.engine);
        f.engine.time.timeScale = 0;  // toasts count real time
        if (c.longToast)
            toast.ShowLong("No Internet Connction");
        else
            toast.ShowShort("No Internet Connction");
        EXPECT_EQ(toast.current(), "No Internet Connction");
        ASSERT_NE(f.panel(), nullptr);
        EXPECT_TRUE(f.panel()->activeInHierarchy());
        EXPECT_EQ(f.engine.FindByPath("Toast/Panel/Text")->GetComponent<hw::Text>()->text,
                  "No Internet Connction");
        EXPECT_NE(std::find(f.log.begin(), f.log.end(), "toast: No Internet Connction"), f.log.end());
        // Stops 0.1 seconds short of the limit; the next step goes 0.1 past it.
        f.Seconds(c.seconds - 0.1f);
        EXPECT_EQ(toast.current(), "No Internet Connction");
        f.Seconds(0.2f);
        EXPECT_EQ(toast.current(), "");
        EXPECT_FALSE(f.panel()->activeInHierarchy());
    }
}

TEST(Toast, MessagesWaitTheirTurnAndARepeatRestartsTheOneShowing) {
    ToastFixture f;
    auto& toast = Toast::Of(f.engine);
    toast.ShowShort("first");
    toast.ShowLong("second");
    EXPECT_EQ(toast.current(), "first");
    EXPECT_EQ(toast.waiting(), 1u);
    f.Seconds(1.5f);
    toast.ShowShort("first");  // pressed again
    EXPECT_EQ(toast.waiting(), 1u);
    // 3.4 seconds after the first show but 1.9 after the repeat: the message is still up only
    // because the repeat restarted its time. The next 0.2 seconds end it and bring on the second.
    f.Seconds(1.9f);
    EXPECT_EQ(toast.current(), "first");
    f.Seconds(0.2f);
    EXPECT_EQ(toast.current(), "second");
    f.Seconds(3.6f);
    EXPECT_EQ(toast.current(), "");
    // The repeat counts as a show of its own, which makes three.
    EXPECT_EQ(toast.shownCount(), 3);
    // This is the message asked for last, not the last one on screen, which was the second.
    EXPECT_EQ(toast.lastMessage(), "first");
}

TEST(Toast, NeverTakesATouchAndSurvivesSceneChanges) {
    ToastFixture f;
    f.engine.RegisterScene("A", [](hw::Scene&) {});
    f.engine.RegisterScene("B", [](hw::Scene&) {});
    f.engine.LoadSceneNow("A");
    auto& toast = Toast::Of(f.engine);
    toast.ShowLong("hello");
    auto* events = f.engine.GetService<hw::EventSystem>();
    // A ray through the middle of the panel hits nothing, so a touch there goes on to what lies
    // below.
    EXPECT_EQ(events->Raycast(hw::EventSystem::ScreenCenterOf(*f.panel())), nullptr);
    f.engine.LoadScene("B");
    // Runs the scene change asked for above, which the toast has to outlast with its message and
    // panel intact.
    f.engine.Frame();
    EXPECT_EQ(toast.current(), "hello");
    EXPECT_TRUE(f.panel()->activeInHierarchy());
    auto* canvas = f.engine.FindByPath("Toast")->GetComponent<hw::Canvas>();
    EXPECT_GT(canvas->sortingOrder, 1000);
}

}  // namespace
