/*
 * Checks how a ScoreCounter moves a label from the number it shows to a new one: evenly over
 * `duration` seconds of scaled time, and exactly on the target at the end. The tests call
 * DesireValue, then read the label at once or after stepping the fixture's own engine through Run.
 * The expected numbers rest on frames of 1/60 s at time scale 1, so a count of 0.5 s takes thirty
 * frames.
 */
#include "ui/score_counter.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace highwire {
namespace {

struct ScoreCounterFixture : ::testing::Test, testing::UiScene {
    // Members initialise in this order after the UiScene base, so the canvas exists before the
    // label, and the label before its components.
    hw::GameObject& label = Element("CoinsText");
    hw::Text& text = label.AddComponent<hw::Text>();
    ScoreCounter& counter = label.AddComponent<ScoreCounter>();
    ScoreCounterFixture() {
        // Element returns an inactive object, so the counter has its text before it is first
        // enabled.
        counter.Counter = &text;
        label.SetActive(true);
    }
    // Labels shown at the end of each of the next `frames` frames.
    std::vector<int> Run(int frames) {
        std::vector<int> shown;
        for (int k = 0; k < frames; ++k) {
            engine.Frame();
            shown.push_back(std::stoi(text.text));
        }
        return shown;
    }
};

TEST_F(ScoreCounterFixture, CountsUpFrameByFrameAndShowsTheTargetWhenTheDurationHasElapsed) {
    counter.DesireValue(150);
    EXPECT_EQ(text.text, "0");
    const auto shown = Run(31);
    // 150 over thirty frames is 5 per frame: 5 after the first, 145 after the 29th.
    for (int k = 0; k < 29; ++k) EXPECT_EQ(shown[k], 5 * (k + 1)) << "frame " << k + 1;
    EXPECT_EQ(shown[29], 150);  // 0.5 s of scaled time in the 30th frame
    EXPECT_EQ(shown[30], 150);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(ScoreCounterFixture, IntermediateValuesAreTruncatedTowardZero) {
    struct Case {
        int from, to;
        int frames;
        int expected;
    };
    // 100 -> 0 after one frame of thirty: 96.67 shows 96; 0 -> -10: -0.33 shows 0, not -1.
    for (const Case& c : {Case{100, 0, 1, 96}, Case{100, 0, 29, 3}, Case{0, -10, 1, 0}, Case{0, -10, 4, -1},
                          Case{-5, 5, 1, -4}, Case{7, 7, 10, 7}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // A duration of 0 puts `from` on the label at once, so no case starts from the previous
        // one's result.
        counter.duration = 0;
        counter.DesireValue(c.from);
        counter.duration = 0.5f;
        counter.DesireValue(c.to);
        EXPECT_EQ(text.text, std::to_string(c.from));
        EXPECT_EQ(Run(c.frames).back(), c.expected);
        // Runs the case to 31 frames in all, one past the end of the count.
        EXPECT_EQ(Run(31 - c.frames).back(), c.to);
    }
}

TEST_F(ScoreCounterFixture, ASecondCountStartsFromTheShownValueAndTakesTheFullDuration) {
    counter.DesireValue(100);
    Run(15);
    EXPECT_EQ(text.text, "50");
    counter.DesireValue(200);
    EXPECT_EQ(text.text, "50");
    auto shown = Run(30);
    // 50 + 150 * 15 / 30 = 125; had the second count kept the first one's remaining time, it would
    // already show 200 here.
    EXPECT_EQ(shown[14], 125);
    EXPECT_EQ(shown[28], 195);
    EXPECT_EQ(shown[29], 200);
}

TEST_F(ScoreCounterFixture, ADurationOfZeroOrLessShowsTheTargetAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        counter.duration = duration;
        // The targets are 42 and then 41, so the second pass cannot succeed on text left by the
        // first.
        counter.DesireValue(42 + static_cast<int>(duration));
        EXPECT_EQ(text.text, std::to_string(42 + static_cast<int>(duration)));
    }
}

TEST_F(ScoreCounterFixture, TheCountFollowsTheTimeScale) {
    struct Case {
        float timeScale;
        int frames;
        int expected;
    };
    // At scale 0.1, 150 frames make 0.25 s of scaled time, half the duration, hence 50 of 100.
    for (const Case& c : {Case{0, 600, 0}, Case{0.1f, 150, 50}, Case{0.1f, 300, 100}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + " after " + std::to_string(c.frames));
        counter.duration = 0;
        counter.DesireValue(0);
        counter.duration = 0.5f;
        engine.time.timeScale = c.timeScale;
        counter.DesireValue(100);
        EXPECT_EQ(Run(c.frames).back(), c.expected);
        engine.time.timeScale = 1;
    }
}

TEST_F(ScoreCounterFixture, AHiddenLabelShowsTheNewValueAtOnce) {
    // The duration keeps its default here, so the jump comes from the label being inactive.
    label.SetActive(false);
    counter.DesireValue(321);
    EXPECT_EQ(text.text, "321");
    label.SetActive(true);
    counter.DesireValue(0);
    EXPECT_EQ(text.text, "321");  // counts down from the value shown
}

}  // namespace
}  // namespace highwire
