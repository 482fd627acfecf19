/*
 * Runs one full-screen test ad at a time. Begin takes over pointer input and stops game time,
 * Update counts down and completes the ad, and the buttons or a caller finish it through End.
 * Close is the single way off the screen: it gives back the input and time scale that Begin saved,
 * then reports the result. Create has to come first, since it builds the widgets that Refresh
 * writes to.
 */
#include "platform/ads/test_ad_screen.h"

#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "platform/overlay_canvas.h"

namespace highwire {

const char* TestAdEndName(TestAdEnd end) {
    switch (end) {
        case TestAdEnd::Finished:
            return "finished";
        case TestAdEnd::Skipped:
            return "skipped";
        case TestAdEnd::Closed:
            return "closed";
    }
    return "closed";
}

namespace {
// Registers an event system on the engine if there is none yet, so Begin and Close can rely on
// having one.
hw::EventSystem& EventsOf(hw::Engine& engine) {
    if (auto* events = engine.GetService<hw::EventSystem>()) return *events;
    auto events = std::make_shared<hw::EventSystem>(engine);
    engine.SetService(events);
    return *events;
}
}  // namespace

TestAdScreen& TestAdScreen::Create(hw::Engine& engine) {
    hw::GameObject& root = overlay::MakeCanvas(engine, "TestAdScreen", SortingOrder);
    auto& screen = root.AddComponent<TestAdScreen>();
    screen.Build();
    root.SetActive(false);
    return screen;
}

void TestAdScreen::Build() {
    using overlay::Place;
    hw::GameObject& root = gameObject();
    // The backdrop catches every pointer that misses the buttons.
    overlay::AddImage(root, "Backdrop", Place::Fill(), {0.02f, 0.02f, 0.05f, 0.94f}, "");
    hw::GameObject& panel = overlay::AddImage(root, "Panel", Place::At({0.5f, 0.5f}, {0, 0}, {900, 480}),
                                              {0.13f, 0.16f, 0.28f, 1.0f})
                                .gameObject();
    overlay::AddText(panel, "Title", Place::At({0.5f, 1.0f}, {0, -30}, {860, 60}), "Test Ad", 44);
    label_ = &overlay::AddText(panel, "Label", Place::At({0.5f, 1.0f}, {0, -100}, {860, 50}), "", 30,
                               {0.8f, 0.85f, 1.0f, 1.0f});
    countdown_ = &overlay::AddText(panel, "Countdown", Place::At({0.5f, 0.5f}, {0, -10}, {860, 90}), "", 56);
    skipButton_ = &overlay::AddButton(panel, "SkipButton", Place::At({1.0f, 0.0f}, {-30, 30}, {200, 70}),
                                      "Skip", {0.3f, 0.3f, 0.36f, 1.0f}, [this] { End(TestAdEnd::Skipped); })
                       .gameObject();
    hw::Button& close =
        overlay::AddButton(panel, "CloseButton", Place::At({1.0f, 1.0f}, {-20, -20}, {120, 60}), "X",
                           {0.3f, 0.3f, 0.36f, 1.0f}, [this] { End(TestAdEnd::Closed); });
    // The button's label is looked up by its child name, "Text"; if that child is not found, the
    // handle stays empty and Refresh leaves the label alone.
    if (auto* text = close.gameObject().FindChild("Text")) closeLabel_ = text->GetComponent<hw::Text>();
}

bool TestAdScreen::Begin(TestAdShow show) {
    if (showing) return false;
    show_ = std::move(show);
    showing = true;
    network = show_.network;
    format = show_.format;
    rewarded = show_.rewarded;
    // A negative length becomes 0, and the ad then completes on the next Update.
    remaining = std::max(0.0f, show_.seconds);
    completed = false;
    gameObject().SetActive(true);
    hw::EventSystem& events = EventsOf(engine());
    // Saved before being replaced, so that Close can hand input back to whatever held it, for
    // example a dialog the ad opened over.
    previousExclusive_ = events.exclusiveRoot;
    events.exclusiveRoot = &gameObject();
    timeScaleBefore_ = engine().time.timeScale;
    engine().time.timeScale = 0.0f;
    Refresh();
    return true;
}

void TestAdScreen::Update() {
    if (!showing || completed) return;
    // Uses unscaled time because Begin set the time scale to 0; a scaled delta would leave the
    // countdown stuck.
    remaining -= engine().time.unscaledDeltaTime;
    if (remaining <= 0) {
        remaining = 0;
        Complete();
    }
    Refresh();
}

// The flag lets the completion callback run at most once per show, whether the countdown or
// End(Finished) gets here first.
void TestAdScreen::Complete() {
    if (completed) return;
    completed = true;
    Refresh();
    if (show_.onCompleted) show_.onCompleted();
}

bool TestAdScreen::End(TestAdEnd how) {
    if (!showing) return false;
    if (how == TestAdEnd::Finished) Complete();
    // The reward callback may have ended the show already.
    if (!showing) return true;
    // Once the countdown is over, the button pressed no longer matters: Skip with 2 s left reports
    // Skipped, but X after the end reports Finished.
    Close(completed ? TestAdEnd::Finished : how);
    return true;
}

// Both callbacks are cleared before Close, which would otherwise call into a network that is going
// away.
void TestAdScreen::Abandon() {
    if (!showing) return;
    show_.onCompleted = nullptr;
    show_.onClosed = nullptr;
    Close(TestAdEnd::Closed);
}

void TestAdScreen::Close(TestAdEnd result) {
    // Taken out before show_ is reset, which would discard it. It runs last, when input, time
    // scale and showing are all restored, so the callback may begin another ad.
    auto onClosed = std::move(show_.onClosed);
    show_ = TestAdShow{};
    showing = false;
    network = -1;
    format.clear();
    rewarded = false;
    remaining = 0;
    hw::EventSystem& events = EventsOf(engine());
    // Input is handed back only if this screen still holds it; a root that took over during the ad
    // keeps it.
    if (events.exclusiveRoot == &gameObject()) events.exclusiveRoot = previousExclusive_;
    previousExclusive_.Reset();
    // The game resumes as it was, unless something set its time scale while the ad showed.
    if (engine().time.timeScale == 0.0f) engine().time.timeScale = timeScaleBefore_;
    gameObject().SetActive(false);
    if (onClosed) onClosed(result);
}

void TestAdScreen::Refresh() {
    if (auto* label = label_.get())
        label->text = "Ad network " + std::to_string(show_.network) + " \xC2\xB7 " + show_.format;
    if (auto* countdown = countdown_.get()) {
        // Rounded up so the display never runs ahead of the clock: 4.2 s left reads 5, and 0.3 s
        // reads 1 rather than 0.
        const int seconds = static_cast<int>(std::ceil(remaining));
        if (completed)
            countdown->text = rewarded ? "Reward earned" : "Ad finished";
        else
            countdown->text = (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds);
    }
    // After the countdown there is nothing left to skip, so only the close button remains,
    // relabelled from "X" to "Close".
    if (auto* skip = skipButton_.get()) skip->SetActive(!completed);
    if (auto* close = closeLabel_.get()) close->text = completed ? "Close" : "X";
}

void TestAdScreen::Inspect(hw::Inspector& in) const {
    in("showing", showing);
    in("network", network);
    in("format", format);
    in("rewarded", rewarded);
    in("remaining", remaining);
    in("completed", completed);
}

}  // namespace highwire
