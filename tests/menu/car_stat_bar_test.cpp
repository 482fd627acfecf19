/*
 * Checks a stat bar that moves its image fill from a start value towards a target by 0.01 per
 * frame, with a counter writing the number beside it. Showing the object starts the movement, so
 * the fixture builds it hidden.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "menu/car_stat_bar.h"
#include "ui/score_counter.h"

namespace highwire {
namespace {

struct BarFixture {
    hw::Engine engine;
    hw::Handle<_CarSpecification> statBar;
    hw::Handle<hw::Image> image;
    hw::Handle<hw::Text> label;

    BarFixture(float prevalue, int value) {
        auto& bar = engine.CreateObject("Bar");
        // Kept inactive until every field is set; otherwise the bar could start from default
        // values.
        bar.SetActive(false);
        auto& img = bar.AddComponent<hw::Image>();
        img.type = hw::Image::Type::Filled;
        auto& text = bar.AddChild("Value").AddComponent<hw::Text>();
        text.text = "0";
        auto& counter = bar.AddComponent<ScoreCounter>();
        counter.Counter = &text;
        auto& s = bar.AddComponent<_CarSpecification>();
        s.prevalue = prevalue;
        s.BarValue = value;
        s.txtvalue = &counter;
        statBar = &s;
        image = &img;
        label = &text;
        bar.SetActive(true);
    }
};

TEST(CarSpecification, GrowsToTheTargetInAHundredthPerFrameAndSettlesJustBelowIt) {
    BarFixture f(0.0f, 50);
    EXPECT_FLOAT_EQ(f.image->fillAmount, 0.0f);
    f.engine.Frames(50);
    EXPECT_NEAR(f.image->fillAmount, 0.5f, 1e-4f);
    // The bar does not rest on one value: after reaching 0.5 it may sit up to one step of 0.01
    // below it.
    for (int i = 0; i < 100; ++i) {
        f.engine.Frame();
        EXPECT_GE(f.image->fillAmount, 0.49f - 1e-4f);
        EXPECT_LE(f.image->fillAmount, 0.5f + 1e-4f);
    }
    EXPECT_EQ(f.label->text, "50");
}

TEST(CarSpecification, ShrinksFromAboveAndRestartsOnEveryShow) {
    BarFixture f(0.8f, 30);
    // From 0.8 to 0.3 takes 50 frames, so 60 leave it settled within one step of the target.
    f.engine.Frames(60);
    EXPECT_NEAR(f.image->fillAmount, 0.3f, 0.0101f);
    f.statBar->gameObject().SetActive(false);
    f.statBar->gameObject().SetActive(true);
    // Showing it again resets the fill to prevalue at once, before a frame runs.
    EXPECT_FLOAT_EQ(f.image->fillAmount, 0.8f);
    f.engine.Frame();
    EXPECT_NEAR(f.image->fillAmount, 0.79f, 1e-4f);
}

}  // namespace
}  // namespace highwire
