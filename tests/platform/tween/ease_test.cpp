/*
 * Pins down the easing curves through EaseValue and the name lookups EaseName and EaseFromName.
 * One sweep checks the rules common to every enumerator up to kLast, a table checks single points,
 * and two sampling tests check the shape between the ends. Nothing is shared between tests but
 * kLast, and no engine is needed, as the curves are called as plain functions.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

namespace highwire {
namespace {

// The sweep below casts each integer from 0 up to this value, so an enumerator placed after it
// would go untested.
constexpr Ease kLast = Ease::InOutFlash;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndKeepsItsName) {
    for (int i = 0; i <= static_cast<int>(kLast); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        // Exact equality is meant: a finished tween has to land on its target, not near it. Times
        // outside 0 to 1 clamp to the ends.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f);
        // The lookup returns an optional, so a name it doesn't know compares unequal here and
        // fails as well.
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
        // No jump just inside the ends: a tween must not snap on its first or last frame.
        EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 0.02f);  // circ is steepest
        // InCirc gives 1 - sqrt(1 - 0.9999^2), about 0.986, so it misses 1 by 0.014 and fits the
        // 0.02 allowed.
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
    EXPECT_FALSE(EaseFromName("OutQuadratic").has_value());
}

TEST(Ease, KnownPointsOfTheCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Unset, 0.5f, 0.75f},  // unset plays as the default, out-quad
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - 0.70710678f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::Flash, 1.0f / 3.0f, 1.0f},  // first stroke reaches the end
        {Ease::Flash, 2.0f / 3.0f, 0.0f},  // second stroke comes back
        {Ease::Flash, 0.5f, 0.5f},
        {Ease::InOutFlash, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Ease, BackAndElasticOvershootTheOthersStayInRange) {
    // The bounds start at 0 and 1, so a curve that stays in range returns exactly those and only
    // an overshoot moves them.
    auto range = [](Ease e) {
        float lo = 0, hi = 1;
        for (int i = 1; i < 1000; ++i) {
            const float v = EaseValue(e, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair(lo, hi);
    };
    EXPECT_LT(range(Ease::InBack).first, -0.05f);
    EXPECT_GT(range(Ease::OutBack).second, 1.05f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.1f);
    EXPECT_LT(range(Ease::InElastic).first, -0.1f);
    for (Ease e :
         {Ease::Linear, Ease::InOutQuad, Ease::OutBounce, Ease::InBounce, Ease::InOutBounce, Ease::Flash,
          Ease::InFlash, Ease::OutFlash, Ease::InOutFlash, Ease::InOutExpo, Ease::InOutCirc}) {
        SCOPED_TRACE(std::string(EaseName(e)));
        auto [lo, hi] = range(e);
        EXPECT_GE(lo, -1e-5f);
        EXPECT_LE(hi, 1.0f + 1e-5f);
    }
}

TEST(Ease, FlashFormsChangeTheStrokeTimingOnly) {
    // In: slow start, strokes come faster; out: the reverse; every form visits the end three times.
    EXPECT_LT(EaseValue(Ease::InFlash, 0.2f), EaseValue(Ease::Flash, 0.2f));
    // Time 0.2 lies in Flash's first stroke, which peaks at one third.
    EXPECT_GT(EaseValue(Ease::OutFlash, 0.2f), EaseValue(Ease::Flash, 0.2f));
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        SCOPED_TRACE(std::string(EaseName(e)));
        int turns = 0;
        float prev = 0, prevDelta = 0;
        // 3000 steps divide by three, so the plain form's turns fall on samples 1000 and 2000.
        for (int i = 1; i <= 3000; ++i) {
            const float v = EaseValue(e, i / 3000.0f);
            const float d = v - prev;
            if (d * prevDelta < 0) ++turns;
            // Flat samples keep the last real direction; storing a zero would hide a turn that
            // follows a plateau.
            if (d != 0) prevDelta = d;
            prev = v;
        }
        // Two turns mean up, down, up: three strokes.
        EXPECT_EQ(turns, 2);
    }
}

}  // namespace
}  // namespace highwire
