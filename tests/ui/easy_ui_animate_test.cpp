/*
 * Exercises the move, scale and colour effects of one component, each set up through its fields
 * and started by enabling the element, by the first frame's start, or by both. An effect applies
 * its start value, waits its delay in scaled time and then tweens in real time; completion may
 * disable an object, warn when none is assigned, or repeat. Frame counts assume 60 frames a
 * second. Disabling the element kills the tweens of the whole engine, so a test that disables and
 * enables it begins a new run.
 */
#include "ui/easy_ui_animate.h"

#include <gtest/gtest.h>

#include "engine/inspector.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"
#include "tests/ui/ui_fixture.h"

namespace highwire {
namespace {

// The warnings are compared as whole strings. The move text opens a second colour tag that the
// other two lack, so the three cannot be built from one pattern.
constexpr const char* kMoveWarning =
    "<color=red>Missing Reference:</color><color=black> You have selected disable object OnComplete but not "
    "assigned a gameObject in <b>Animate in XY Axis</b>. Assign a gameObject.</color>";
constexpr const char* kScaleWarning =
    "<color=red>Missing Reference:</color> You have selected disable object OnComplete but not assigned a "
    "gameObject in <b>Animate Scale</b>. Assign a gameObject.";
constexpr const char* kColorWarning =
    "<color=red>Missing Reference:</color> You have selected disable object OnComplete but not assigned a "
    "gameObject in <b>Animate Color</b>. Assign a gameObject.";

// Tests set the fields before SetActive(true), because enabling already reads them and applies the
// start values.
struct EasyUIAnimateFixture : ::testing::Test, testing::UiScene {
    testing::WarningLog warnings;
    hw::GameObject& element = Element("panel");
    hw::Image& image = element.AddComponent<hw::Image>();
    EasyUIAnimate& animate = element.AddComponent<EasyUIAnimate>();

    float scale() const { return element.transform().localScale.x; }
    glm::vec2 anchored() const { return element.GetComponent<hw::RectTransform>()->anchoredPosition; }
    float alpha() const { return image.color.a; }
};

// Each pass disables and enables the element to restart the effect. Of the first 16 frames one
// goes to the empty wait, leaving 15 of the 30 growing frames and so a scale near 0.5, whatever
// the time scale.
TEST_F(EasyUIAnimateFixture, DefaultScaleGrowsFromZeroToOneInHalfASecondAtAnyTimeScale) {
    for (float timeScale : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        engine.time.timeScale = timeScale;
        element.SetActive(false);
        animate.Scale = true;
        element.SetActive(true);
        EXPECT_EQ(scale(), 0.0f);
        engine.Frames(16);  // the wait of 0 takes a frame, then about 0.25 s of growing
        EXPECT_NEAR(scale(), 0.5f, 0.05f);
        engine.Frames(16);
        EXPECT_FLOAT_EQ(scale(), 1.0f);
        engine.Frames(30);
        EXPECT_FLOAT_EQ(scale(), 1.0f);
    }
}

// The element's own colour is lost at once, replaced by transparent white. The fade covers frames
// 60 to 120, so frame 90 is halfway, and the last 32 frames leave two to spare.
TEST_F(EasyUIAnimateFixture, DefaultColourTurnsTransparentWaitsASecondAndFadesIn) {
    image.color = {0.2f, 0.3f, 0.4f, 1};
    animate.DoColorTween = true;
    element.SetActive(true);
    EXPECT_EQ(image.color, hw::Color(1, 1, 1, 0));
    engine.Frames(60);
    EXPECT_NEAR(alpha(), 0.0f, 0.02f);
    engine.Frames(30);
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    engine.Frames(32);
    EXPECT_EQ(image.color, hw::Color(1, 1, 1, 1));
}

TEST_F(EasyUIAnimateFixture, AtTimeScaleZeroDelaysStandStillButRunningUnscaledTweensGoOn) {
    animate.DoColorTween = true;
    // ScaleStartInEnable governs the colour effect as well as the scale.
    animate.ScaleStartInEnable = false;  // the colour kind then plays only at start: one run
    animate.Scale = true;
    animate.ScaleDelay = 0.5f;
    animate.DoColorDelay = 0;
    element.SetActive(true);
    engine.Frames(10);  // the colour tween is under way, the scale waits
    engine.time.timeScale = 0;
    // Two real seconds outlast the 1 s fade, which therefore finishes, while the scale's wait
    // makes no progress and leaves it at 0.
    engine.Frames(120);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(scale(), 0.0f);
    engine.time.timeScale = 1;
    // Enough for the whole 0.5 s wait and the 0.5 s of growing, even if none of the wait had
    // passed before time stopped.
    engine.Frames(30 + 32);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// Records the frames in which the scale reaches 1 and 0, then checks the distances between them.
// The first peak falls on frame 27, the trough on 42 and the next peaks on 68 and 109, so 240
// frames hold more than the three that are needed.
TEST_F(EasyUIAnimateFixture, PulseHalvesTakeAQuarterSecondAndWaitTheDelayBeforeEveryPulse) {
    animate.Scale = true;
    animate.PopingEffect = true;
    animate.ScaleStartInEnable = false;  // one pulse loop, from start
    animate.ScaleRepeating = true;       // no effect in pulse mode
    animate.ScaleDisableObjectOnComplete = true;
    animate.ScaleDelay = 0.2f;
    element.SetActive(true);
    std::vector<int> peaks, troughs;
    float previous = scale();
    for (int frame = 1; frame <= 240; ++frame) {
        engine.Frame();
        if (scale() == 1.0f && previous != 1.0f) peaks.push_back(frame);
        // A drop to 0 ahead of the first peak is the start scale being applied and not the end of
        // a pulse.
        if (scale() == 0.0f && previous != 0.0f && !peaks.empty()) troughs.push_back(frame);
        previous = scale();
    }
    // Start in frame 1; the 0.2 s wait ends in frame 13, where the 15 frames of growing begin.
    ASSERT_GE(peaks.size(), 3u);
    // The frame that ends the wait is also the first of the 15 growing frames, so the peak comes
    // 14 frames after it.
    EXPECT_EQ(peaks[0], 13 + 14);
    EXPECT_EQ(troughs[0], peaks[0] + 15);
    // Then down, 0.2 s at the start scale, and up again.
    EXPECT_EQ(peaks[1] - peaks[0], 15 + 12 + 14);
    EXPECT_EQ(peaks[2] - peaks[1], peaks[1] - peaks[0]);
    EXPECT_TRUE(warnings.lines.empty());  // the pulse never runs the scale completion
}

// On the first activation both the enabling and the start in the first frame launch the move, so
// two completions each report the missing object. Start does not run again, which leaves one
// launch for a later enabling.
TEST_F(EasyUIAnimateFixture, FirstActivationStartsTheMoveTwiceAndReportsAMissingObjectTwice) {
    animate.Move = true;
    animate.MoveStartX = -200;
    animate.MoveEndX = 100;
    animate.MoveEndY = 50;
    animate.MoveDisableObjectOnComplete = true;
    element.SetActive(true);
    EXPECT_EQ(anchored(), glm::vec2(-200, 0));
    engine.Frames(40);
    EXPECT_EQ(anchored(), glm::vec2(100, 50));
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{kMoveWarning, kMoveWarning}));

    // Later enablings start it once.
    warnings.lines.clear();
    element.SetActive(false);
    element.SetActive(true);
    EXPECT_EQ(anchored(), glm::vec2(-200, 0));
    engine.Frames(40);
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST_F(EasyUIAnimateFixture, WithoutStartOnEnableTheColourPlaysAtStartOnly) {
    animate.DoColorTween = true;
    animate.ScaleStartInEnable = false;
    animate.DoColorDelay = 0;
    element.SetActive(true);
    EXPECT_EQ(alpha(), 1.0f);  // nothing yet: start comes with the first frame
    engine.Frame();
    EXPECT_EQ(alpha(), 0.0f);
    engine.Frames(70);
    EXPECT_EQ(alpha(), 1.0f);
    element.SetActive(false);
    element.SetActive(true);
    // A replay would have dropped alpha to 0 and be about halfway through its 1 s fade by now, so
    // a value of 1 shows that none began.
    engine.Frames(30);
    EXPECT_EQ(alpha(), 1.0f);
}

// A cycle takes about 1 + 30 + 60 + 60 = 151 frames. Full opacity comes near frames 91, 242, 393
// and 544, and the fifth time would be near 695, past the 600 that are run.
TEST_F(EasyUIAnimateFixture, BoomerangCyclesWithoutEndEvenWithoutRepeating) {
    animate.DoColorTween = true;
    animate.ScaleStartInEnable = false;
    animate.BoomerangColor = true;
    animate.DoColorDelay = 0.5f;
    element.SetActive(true);
    // Each cycle: a frame to start, 0.5 s at the start colour, 1 s to the end colour, 1 s back.
    int opaque = 0, transparentAgain = 0;
    float previous = alpha();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        engine.Frame();
        if (alpha() == 1.0f && previous != 1.0f) ++opaque;
        // The switch from the image's opaque colour to the start colour counts here too, so the
        // check below is a lower bound.
        if (alpha() == 0.0f && previous != 0.0f) ++transparentAgain;
        previous = alpha();
    }
    EXPECT_EQ(opaque, 4);
    EXPECT_GE(transparentAgain, 3);
}

// 60 units in 15 frames make 4 per frame. The end value 70 is not seen after a frame, because the
// repeat puts the element back at 10 in the frame that completes the move; the last value before a
// jump is 70 - 4 = 66.
TEST_F(EasyUIAnimateFixture, RepeatingMoveJumpsBackToTheStartEveryCycle) {
    animate.Move = true;
    animate.MoveStartOnEnable = false;
    animate.MoveRepeating = true;
    animate.MoveStartX = 10;
    animate.MoveEndX = 70;
    animate.MoveTime = 0.25f;
    element.SetActive(true);
    std::vector<float> xs;
    for (int frame = 0; frame < 60; ++frame) {
        engine.Frame();
        xs.push_back(anchored().x);
    }
    int jumps = 0;
    for (size_t k = 1; k < xs.size(); ++k)
        if (xs[k] < xs[k - 1]) {
            ++jumps;
            EXPECT_EQ(xs[k], 10.0f);  // the completion and the jump back come in the same frame
            EXPECT_NEAR(xs[k - 1], 66.0f, 1e-3f);
        }
    EXPECT_GE(jumps, 3);
}

// The other object's tween has nothing to do with the element, yet it stops as well. After 30 of
// its 60 frames it stands at 1 + (3 - 1) * 0.5 = 2 and stays there, and its callback does not run.
TEST_F(EasyUIAnimateFixture, DisablingKillsEveryTweenOfTheGameWithoutCallbacks) {
    hw::GameObject& other = engine.CreateObject("coin");
    int callbacks = 0;
    animate.Scale = true;
    element.SetActive(true);
    engine.Frames(3);
    ScaleTo(other.transform(), 3.0f, 1).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; });
    engine.Frames(30);
    const float shownScale = scale();
    element.SetActive(false);
    engine.Frames(90);
    EXPECT_EQ(callbacks, 0);
    EXPECT_NEAR(other.transform().localScale.x, 2.0f, 0.01f);  // stopped where it stood
    EXPECT_EQ(scale(), shownScale);
    EXPECT_EQ(TweenRunner::Of(engine).runningCount(), 0u);
}

// Runs each effect once without and once with an object to disable. Starting on enable is switched
// off so that a single run loops from start; otherwise the first activation would double the
// warnings.
TEST_F(EasyUIAnimateFixture, EachKindDisablesItsObjectOrWarnsAndGoesOn) {
    struct Case {
        const char* kind;
        const char* warning;
    };
    for (const Case& c :
         {Case{"move", kMoveWarning}, Case{"scale", kScaleWarning}, Case{"colour", kColorWarning}}) {
        SCOPED_TRACE(c.kind);
        for (bool assigned : {false, true}) {
            hw::GameObject& o = Element(std::string("e-") + c.kind);
            o.AddComponent<hw::Image>();
            auto& a = o.AddComponent<EasyUIAnimate>();
            hw::GameObject& target = engine.CreateObject("target");
            const std::string kind = c.kind;
            if (kind == "move") {
                a.Move = a.MoveDisableObjectOnComplete = a.MoveRepeating = true;
                a.MoveStartOnEnable = false;
                if (assigned) a.MoveDisableObject = &target;
            } else if (kind == "scale") {
                a.Scale = a.ScaleDisableObjectOnComplete = a.ScaleRepeating = true;
                a.ScaleStartInEnable = false;
                if (assigned) a.ScaleDisableObject = &target;
            } else {
                a.DoColorTween = a.ColorDisableObjectOnComplete = a.ColorRepeating = true;
                a.ScaleStartInEnable = false;
                a.DoColorDelay = 0;
                // Shortens the fade to 0.5 s so that the 70 frames below hold two completions for
                // all three kinds. A third would come near frame 90.
                a.DoColorTime = 0.5f;
                if (assigned) a.ColorDisableObject = &target;
            }
            warnings.lines.clear();
            o.SetActive(true);
            engine.Frames(70);  // two cycles of 0.5 s: it repeats after the warning
            if (assigned) {
                EXPECT_FALSE(target.activeSelf());
                EXPECT_TRUE(warnings.lines.empty());
            } else {
                EXPECT_EQ(warnings.lines, (std::vector<std::string>{c.warning, c.warning}));
            }
            // Ends the repeating effect, which would otherwise go on adding warnings to the next
            // case.
            o.SetActive(false);
        }
    }
}

// Without an image there is nothing to tint, so no tween starts. The completion would have warned
// about the unassigned object, so the empty log shows that it did not run, even after 200 frames,
// well past the 1 s delay and the 1 s fade.
TEST_F(EasyUIAnimateFixture, AnElementWithoutWidgetsGetsNoColourAndNoCompletion) {
    hw::GameObject& bare = Element("bare");
    auto& a = bare.AddComponent<EasyUIAnimate>();
    a.DoColorTween = true;
    a.ColorDisableObjectOnComplete = true;
    bare.SetActive(true);
    engine.Frames(200);
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_EQ(TweenRunner::Of(engine).runningCount(), 0u);
}

// Eases are listed by name, colours as four numbers and an unassigned object as null. The count
// covers the whole field list, so adding or removing an inspected field means updating it.
TEST_F(EasyUIAnimateFixture, InspectionShowsTheFieldsWithEaseNames) {
    animate.MoveEasy = Ease::OutBack;
    hw::Inspector in;
    animate.Inspect(in);
    EXPECT_EQ(in.fields["MoveEasy"], "OutBack");
    EXPECT_EQ(in.fields["ColorEase"], "Linear");
    EXPECT_EQ(in.fields["StartColor"], nlohmann::json({1, 1, 1, 0}));
    EXPECT_TRUE(in.fields["MoveDisableObject"].is_null());
    EXPECT_EQ(in.fields.size(), 36u);
}

}  // namespace
}  // namespace highwire
