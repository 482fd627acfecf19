/*
 * Exercises the tween functions and the TweenRunner that advances their tweens, one runner per
 * engine. A test starts tweens on objects of the fixture's engine, steps frames of 1/60 s, then
 * checks the driven values, the callbacks and runningCount. The cases cover how tweens end: by
 * running out, by Kill, KillAll or CompleteAll, or by the destruction of a target or owner.
 * Callbacks capture test locals by reference, so a tween must not outlive the locals its callback
 * uses.
 */
#include "platform/tween/tween_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "platform/tween/tween.h"

namespace highwire {
namespace {

// The members depend on each other in this order: the runner and the object come from the engine,
// and the owner from the object. The owner is a bare component that serves where a tween or
// callback needs something to live with.
struct TweenFixture : ::testing::Test {
    hw::Engine engine;
    TweenRunner& runner = TweenRunner::Of(engine);
    hw::GameObject& object = engine.CreateObject("target");
    hw::Component& owner = object.AddComponent<hw::Component>();
};

// Each property: start a linear 1 s tween, read the driven value as a vec4.
struct PropertyCase {
    const char* name;
    std::function<Tween(hw::GameObject&)> start;
    std::function<glm::vec4(hw::GameObject&)> read;
    // Expected values after 30 and 60 frames.
    glm::vec4 half, end;
};

std::vector<PropertyCase> PropertyCases() {
    // The readers capture this lambda by copy because they are called after this function has
    // returned.
    auto v3 = [](glm::vec3 v) { return glm::vec4(v, 0); };
    return {
        {"anchored position",
         [](hw::GameObject& o) {
             auto& r = o.AddComponent<hw::RectTransform>();
             r.anchoredPosition = {10, 20};
             return MoveAnchored(r, {30, -20}, 1);
         },
         [](hw::GameObject& o) {
             return glm::vec4(o.GetComponent<hw::RectTransform>()->anchoredPosition, 0, 0);
         },
         {20, 0, 0, 0},
         {30, -20, 0, 0}},
        {"uniform scale",
         [](hw::GameObject& o) { return ScaleTo(o.transform(), 3.0f, 1); },
         [v3](hw::GameObject& o) { return v3(o.transform().localScale); },
         {2, 2, 2, 0},
         {3, 3, 3, 0}},
        {"per-axis scale",
         [](hw::GameObject& o) { return ScaleTo(o.transform(), glm::vec3(3, 1, 0), 1); },
         [v3](hw::GameObject& o) { return v3(o.transform().localScale); },
         {2, 1, 0.5f, 0},
         {3, 1, 0, 0}},
        {"world position under a moved parent",
         [](hw::GameObject& o) {
             // The child starts at world x 1, so halfway to 5 is 3. If the target were taken as
             // local, the midpoint would be 1 + 2.5 = 3.5, which tells the two apart.
             o.transform().localPosition = {1, 0, 0};
             hw::GameObject& child = o.AddChild("child");
             return MoveTo(child.transform(), {5, 4, 0}, 1);
         },
         [v3](hw::GameObject& o) { return v3(o.GetChild(0)->transform().position()); },
         {3, 2, 0, 0},
         {5, 4, 0, 0}},
        {"local position",
         [](hw::GameObject& o) {
             return MoveLocalTo(o.transform(), {0, 8, 0}, 1);
         },
         [v3](hw::GameObject& o) { return v3(o.transform().localPosition); },
         {0, 4, 0, 0},
         {0, 8, 0, 0}},
        {"local rotation",
         [](hw::GameObject& o) {
             // The target is a quaternion, but the check reads Euler angles, where half of a 90
             // degree turn is 45.
             return RotateLocalTo(o.transform(), hw::EulerDegrees({0, 90, 0}), 1);
         },
         [v3](hw::GameObject& o) { return v3(o.transform().localEulerAngles()); },
         {0, 45, 0, 0},
         {0, 90, 0, 0}},
        {"image colour",
         [](hw::GameObject& o) {
             auto& g = o.AddComponent<hw::Image>();
             // Starts transparent so that alpha has a way to go too: it passes 0.5 with the other
             // channels.
             g.color = {1, 1, 1, 0};
             return ColorTo(g, {0, 0.5f, 1, 1}, 1);
         },
         [](hw::GameObject& o) { return o.GetComponent<hw::Image>()->color; },
         {0.5f, 0.75f, 1, 0.5f},
         {0, 0.5f, 1, 1}},
        {"text colour",
         [](hw::GameObject& o) {
             auto& g = o.AddComponent<hw::Text>();
             g.color = {0, 0, 0, 1};
             return ColorTo(g, {1, 1, 1, 0}, 1);
         },
         [](hw::GameObject& o) { return o.GetComponent<hw::Text>()->color; },
         {0.5f, 0.5f, 0.5f, 0.5f},
         {1, 1, 1, 0}},
        {"raw image colour",
         [](hw::GameObject& o) {
             // The colour keeps its default of opaque white, which is where the expected midpoint
             // {1, 0.5, 1, 0.75} comes from.
             auto& g = o.AddComponent<hw::RawImage>();
             return ColorTo(g, {1, 0, 1, 0.5f}, 1);
         },
         [](hw::GameObject& o) { return o.GetComponent<hw::RawImage>()->color; },
         {1, 0.5f, 1, 0.75f},
         {1, 0, 1, 0.5f}},
    };
}

// Compares by component so that a failure tells which one is off.
void ExpectNear(glm::vec4 a, glm::vec4 b, float eps = 1e-3f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], eps) << "component " << i;
}

TEST_F(TweenFixture, EachPropertyPassesItsMidpointAndEndsExactlyOnItsTarget) {
    for (const PropertyCase& c : PropertyCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets an object of its own, so components and values left by earlier cases
        // can't interfere.
        hw::GameObject& o = engine.CreateObject(c.name);
        int completions = 0;
        // Linear is set because the default curve would already be at 0.75 of the way after half
        // the time.
        c.start(o).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        engine.Frames(30);
        ExpectNear(c.read(o), c.half);
        EXPECT_EQ(completions, 0);
        engine.Frames(30);
        ExpectNear(c.read(o), c.end, 1e-5f);
        EXPECT_EQ(completions, 1);
        // Extra frames catch a callback that fires again after the end.
        engine.Frames(5);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(TweenFixture, NoEaseChosenPlaysOutQuad) {
    // The scale falls from 1 to 0, so a linear tween would read 0.5 at the check.
    ScaleTo(object.transform(), 0.0f, 1);
    engine.Frames(30);
    EXPECT_NEAR(object.transform().localScale.x, 0.25f, 1e-3f);  // 1 - out-quad(0.5)
}

TEST_F(TweenFixture, ScaledAndUnscaledTimeAgainstTheTimeScale) {
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        int framesToEnd;  // -1: never within the run
    };
    // Half a second takes 30 frames. At a time scale of 0.1 a scaled tween needs ten times as
    // many, and at 0 it never ends, while an unscaled one takes 30 in each case.
    for (const Case& c : {Case{1, false, 30}, Case{1, true, 30}, Case{0.1f, false, 300}, Case{0.1f, true, 30},
                          Case{0, false, -1}, Case{0, true, 30}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) +
                     (c.ignoreTimeScale ? " unscaled" : " scaled"));
        engine.time.timeScale = c.timeScale;
        // Each case must start from scale 1, as the one before has moved it.
        object.transform().localScale = glm::vec3(1);
        bool done = false;
        ScaleTo(object.transform(), 2.0f, 0.5f).SetIgnoreTimeScale(c.ignoreTimeScale).OnComplete([&] {
            done = true;
        });
        int frames = 0;
        // The cap lies above the longest expected run of 300 frames and ends the case that never
        // finishes.
        while (!done && frames < 400) {
            engine.Frame();
            ++frames;
        }
        EXPECT_EQ(done ? frames : -1, c.framesToEnd);
        // The tween at time scale 0 is still running and its callback refers to this pass's local
        // flag, so it has to go before the flag does.
        runner.KillAll();
    }
}

TEST_F(TweenFixture, ADestroyedTargetOrCallbackOwnerEndsTheTweenSilently) {
    hw::GameObject& doomed = engine.CreateObject("doomed");
    hw::GameObject& listener = engine.CreateObject("listener");
    auto& listenerComponent = listener.AddComponent<hw::Component>();
    int calls = 0;
    // Here the target dies, so the tween stops and its callback is dropped.
    ScaleTo(doomed.transform(), 2.0f, 0.5f).OnComplete([&] { ++calls; });
    // Here only the callback's owner dies: the tween goes on to its end value, but nobody is
    // called.
    ScaleTo(object.transform(), 2.0f, 0.5f).OnComplete(listenerComponent, [&] { ++calls; });
    engine.Frames(10);
    engine.Destroy(&doomed);
    engine.Destroy(&listener);
    // With the first 10 this makes 50 frames, past the 30 that both tweens would need.
    engine.Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runner.runningCount(), 0u);
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 2.0f);  // its own target was alive: it ran to the end
}

TEST_F(TweenFixture, KillAllStopsEveryTweenWhereItStandsWithoutCallbacks) {
    hw::GameObject& other = engine.CreateObject("other");
    int calls = 0;
    ScaleTo(object.transform(), 2.0f, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    MoveTo(other.transform(), {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    engine.Frames(30);
    // Both tweens are halfway: 1 to 2 gives 1.5 and 0 to 4 gives 2. The 60 frames that follow
    // would have finished them had they survived.
    runner.KillAll();
    engine.Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(object.transform().localScale.x, 1.5f, 1e-3f);
    EXPECT_NEAR(other.transform().position().x, 2.0f, 1e-3f);
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(TweenFixture, CompleteAllRunsCallbacksAndCompletesTheTweensTheyStart) {
    std::vector<std::string> log;
    // Each callback starts the next tween, so the later two don't exist yet when CompleteAll is
    // called. One call has to pick them up as they appear.
    ScaleTo(object.transform(), 2.0f, 5).OnComplete([&] {
        log.push_back("grow");
        ScaleTo(object.transform(), 0.5f, 5).OnComplete([&] {
            log.push_back("shrink");
            MoveTo(object.transform(), {0, 3, 0}, 5).OnComplete([&] { log.push_back("move"); });
        });
    });
    engine.Frame();
    runner.CompleteAll();
    EXPECT_EQ(log, (std::vector<std::string>{"grow", "shrink", "move"}));
    // The second tween's target, as it ended last on the scale.
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(object.transform().position().y, 3.0f);
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(TweenFixture, CompleteAllOfAChainThatRestartsItselfStopsWithAWarning) {
    std::vector<std::string> warnings;
    // The sink refers to the local vector and stays registered with the log until removed, hence
    // the RemoveSink before the checks.
    const int sink = hw::PlatformLog::AddSink([&](hw::LogLevel level, std::string_view m) {
        if (level == hw::LogLevel::Warning) warnings.emplace_back(m);
    });
    hw::PlatformLog::SetQuiet(true);
    // The function captures itself by reference and starts a new tween at every completion, so
    // CompleteAll would never run dry without a limit. It must stay alive as long as a tween may
    // call it.
    std::function<void()> again = [&] { ScaleTo(object.transform(), 2.0f, 1).OnComplete(owner, again); };
    again();
    runner.CompleteAll();
    hw::PlatformLog::RemoveSink(sink);
    hw::PlatformLog::SetQuiet(false);
    // One warning for the whole call, not one per round, and the tween left over at the limit is
    // dropped too.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(TweenFixture, CallbacksMayKillOrCompleteEverythingWhileTweensAdvance) {
    hw::GameObject& a = engine.CreateObject("a");
    hw::GameObject& b = engine.CreateObject("b");
    int bCalls = 0;
    // This ends in frame 6, while the runner is advancing its tweens. The call nests: advancing
    // runs CompleteAll, which ends b, whose callback runs KillAll.
    ScaleTo(a.transform(), 2.0f, 0.1f).OnComplete([&] { runner.CompleteAll(); });
    ScaleTo(b.transform(), 3.0f, 1).OnComplete([&] {
        ++bCalls;
        runner.KillAll();
    });
    engine.Frames(6);
    // Once, although b is reached from inside another tween's callback and the runner may still
    // have been going to advance it.
    EXPECT_EQ(bCalls, 1);
    EXPECT_FLOAT_EQ(b.transform().localScale.x, 3.0f);
    EXPECT_EQ(runner.runningCount(), 0u);
    // Further frames show that the nested calls left nothing behind in the runner.
    engine.Frames(3);
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(TweenFixture, ATweenStartedByACallbackFirstAdvancesInTheNextFrame) {
    ScaleTo(object.transform(), 2.0f, 0.1f).OnComplete([&] {
        // Starts from 2, the end value of the tween that has just finished.
        ScaleTo(object.transform(), 4.0f, 1).SetEase(Ease::Linear);
    });
    engine.Frames(6);
    // Exactly 2 after frame 6: had the new tween advanced in the frame that started it, this would
    // read about 2.033.
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 2.0f);
    engine.Frame();
    EXPECT_NEAR(object.transform().localScale.x, 2.0f + 2.0f / 60.0f, 1e-4f);
}

TEST_F(TweenFixture, KillingOneTargetLeavesTheOthersAndCanCompleteThem) {
    hw::GameObject& other = engine.CreateObject("other");
    auto& image = object.AddComponent<hw::Image>();
    int calls = 0;
    ScaleTo(object.transform(), 2.0f, 1).OnComplete([&] { ++calls; });
    ColorTo(image, {0, 0, 0, 0}, 1).OnComplete([&] { ++calls; });
    ScaleTo(other.transform(), 2.0f, 1);
    // Two are counted because the object's image belongs to it as much as its transform.
    // Completing sets the end values and runs the callbacks at once, with no frame in between.
    EXPECT_EQ(runner.Kill(object, /*complete=*/true), 2);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 2.0f);
    EXPECT_EQ(image.color, hw::Color(0, 0, 0, 0));
    EXPECT_EQ(runner.runningCount(), 1u);
    // Without the flag the tween is dropped where it stands.
    EXPECT_EQ(runner.Kill(other), 1);
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(TweenFixture, ZeroLengthTweensEndInTheNextTweenStage) {
    bool done = false;
    // The callback is attached after ScaleTo has returned, so a tween that ended inside that call
    // would finish with no one to tell.
    Tween t = ScaleTo(object.transform(), 5.0f, 0).OnComplete([&] { done = true; });
    EXPECT_TRUE(t.IsActive());
    engine.Frame();
    EXPECT_TRUE(done);
    // The handle may still be asked after its tween has ended.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 5.0f);
}

TEST_F(TweenFixture, ValueTweensFeedTheirOwnerUntilItIsDestroyed) {
    std::vector<float> seen;
    TweenValue(owner, 0, 10, 0.05f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // 0.05 s is three frames, giving 3.33, 6.67 and 10. The fourth frame must add nothing.
    engine.Frames(4);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 10.0f / 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(seen[2], 10.0f);

    seen.clear();
    bool done = false;
    TweenValue(owner, 0, 1, 1, [&](float v) { seen.push_back(v); }).OnComplete([&] { done = true; });
    engine.Frames(2);
    // Destruction waits for the end of the frame, so the tween delivers a third value before it
    // stops.
    engine.Destroy(&owner);  // at the end of the next frame
    engine.Frames(70);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(done);
}

}  // namespace
}  // namespace highwire
