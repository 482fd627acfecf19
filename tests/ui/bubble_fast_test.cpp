#include "ui/bubble_fast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"
#include "tests/ui/ui_fixture.h"

namespace highwire {
namespace {

struct BubbleFixture : ::testing::Test, testing::UiScene {
    hw::GameObject& bubble = Element("PlayButton");
    BubbleFast& effect = bubble.AddComponent<BubbleFast>();
    float scale() const { return bubble.transform().localScale.x; }
};

TEST_F(BubbleFixture, ShrinksAfterAPeriodForHalfOfItThenGrowsForTheOtherHalf) {
    bubble.SetActive(true);
    engine.Frames(71);
    EXPECT_EQ(scale(), 1.0f);
    engine.Frame();  // 1.2 s: the first shrink starts
    EXPECT_LT(scale(), 1.0f);
    engine.Frames(35);  // 0.6 s of shrinking
    EXPECT_FLOAT_EQ(scale(), 0.95f);
    engine.Frames(36);  // and 0.6 s of growing
    EXPECT_FLOAT_EQ(scale(), 0.95f * 1.05f);
    engine.Frame();  // the next period starts as the grow ends
    EXPECT_LT(scale(), 0.95f * 1.05f);
}

TEST_F(BubbleFixture, AHundredPulsesLeaveAboutSevenEighthsOfTheScale) {
    bubble.SetActive(true);
    engine.Frames(72 * 101 - 1);  // the 100th pulse ends just before the 101st starts
    EXPECT_NEAR(scale(), std::pow(0.9975f, 100.0f), 1e-3f);
    EXPECT_NEAR(scale(), 0.78f, 0.005f);
}

TEST_F(BubbleFixture, AtTimeScaleZeroAPulseUnderWayFinishesButNoNewOneStarts) {
    bubble.SetActive(true);
    engine.Frames(80);
    engine.time.timeScale = 0;
    engine.Frames(64);
    EXPECT_FLOAT_EQ(scale(), 0.95f * 1.05f);
    engine.Frames(600);
    EXPECT_FLOAT_EQ(scale(), 0.95f * 1.05f);
}

TEST_F(BubbleFixture, DisablingCompletesEveryTweenOfTheGameWithItsCallbacks) {
    hw::GameObject& panel = engine.CreateObject("panel");
    int panelCallbacks = 0;
    bubble.SetActive(true);
    engine.Frames(80);  // mid-shrink
    MoveTo(panel.transform(), {0, 5, 0}, 10).OnComplete([&] { ++panelCallbacks; });
    bubble.SetActive(false);
    // The shrink jumped to its end, its callback started the grow, which was completed too.
    EXPECT_FLOAT_EQ(scale(), 0.95f * 1.05f);
    EXPECT_EQ(panel.transform().position().y, 5.0f);
    EXPECT_EQ(panelCallbacks, 1);
    EXPECT_EQ(TweenRunner::Of(engine).runningCount(), 0u);
    engine.Frames(200);
    EXPECT_FLOAT_EQ(scale(), 0.95f * 1.05f);  // no pulse while disabled

    bubble.SetActive(true);  // and the next enabling goes on from there
    engine.Frames(72 + 35);  // a period, then the 36 frames of the shrink
    EXPECT_FLOAT_EQ(scale(), 0.95f * 1.05f * 0.95f);
}

}  // namespace
}  // namespace highwire
