/*
 * Checks that game time stops while an ad shows and that the time scale is put back when it ends.
 * The cases start from different scales, and one changes the scale while the ad is up.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "platform/ads/test_ad_screen.h"

namespace {

using highwire::TestAdEnd;
using highwire::TestAdScreen;
using highwire::TestAdShow;

struct Case {
    float scaleBefore;
    float scaleSetDuringAd;  // below 0: nothing touches it
    float scaleAfter;
};

class TestAdScreenTime : public ::testing::TestWithParam<Case> {};

TEST_P(TestAdScreenTime, GameTimeStandsStillWhileTheAdShows) {
    const Case c = GetParam();
    hw::Engine engine;
    engine.SetService(std::make_shared<hw::UiScreen>());
    engine.SetService(std::make_shared<hw::EventSystem>(engine));
    auto& screen = TestAdScreen::Create(engine);
    engine.time.timeScale = c.scaleBefore;
    bool completed = false;
    TestAdShow show;
    // The frame counts below depend on this: 60 frames are about 1 second, with the ad still
    // running, and 90 more bring it to 2.5, past the end.
    show.seconds = 2.0f;
    show.rewarded = true;
    show.onCompleted = [&] { completed = true; };
    ASSERT_TRUE(screen.Begin(std::move(show)));
    const double gameTime = engine.time.time;
    engine.Frames(60);
    EXPECT_EQ(engine.time.time, gameTime) << "no game time passes behind the ad";
    if (c.scaleSetDuringAd >= 0) engine.time.timeScale = c.scaleSetDuringAd;
    engine.Frames(90);
    EXPECT_TRUE(completed) << "the countdown runs on real time";
    screen.End(TestAdEnd::Finished);
    // A scale set during the ad wins over the one from before: the last case starts at 1.0, is set
    // to 0.5 and must end at 0.5.
    EXPECT_FLOAT_EQ(engine.time.timeScale, c.scaleAfter);
}

INSTANTIATE_TEST_SUITE_P(Scales, TestAdScreenTime,
                         ::testing::Values(Case{1.0f, -1.0f, 1.0f}, Case{0.0f, -1.0f, 0.0f}, Case{0.2f, -1.0f, 0.2f},
                                           Case{1.0f, 0.5f, 0.5f}));

}  // namespace
