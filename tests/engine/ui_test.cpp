/*
 * Builds small canvases with the UI factory and checks layout, pointer routing and widget values.
 * Each test makes its own engine, screen and event system, adds widgets under one canvas, then
 * reads rectangles or sends presses and releases at a widget's centre. No test here runs a frame,
 * so layout, clicks and fills must be up to date as soon as a call returns.
 */
#include <gtest/gtest.h>

#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

using namespace highwire::ui_factory;

struct UiFixture {
    hw::Engine engine;
    hw::GameObject* canvas;
    hw::EventSystem* events;
    UiFixture() {
        engine.SetService(std::make_shared<hw::UiScreen>(hw::UiScreen{1280, 720}));
        engine.SetService(std::make_shared<hw::EventSystem>(engine));
        // A plain pointer to a service the engine holds, so it is valid only as long as this
        // fixture's engine.
        events = engine.GetService<hw::EventSystem>();
        canvas = &MakeCanvas(engine.activeScene(), "Canvas");
    }
    // Both events go to a point, not to the object: whatever is topmost at the centre of o
    // receives them, which the overlap tests rely on.
    void Click(hw::GameObject& o) {
        const glm::vec2 at = hw::EventSystem::ScreenCenterOf(o);
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }
};

TEST(RectLayout, AnchorsPivotAndScale) {
    UiFixture f;
    // The anchor {1, 1} is the top right corner, (1280, 720). The offset puts the pivot at (1260,
    // 700), and the 200 by 100 size reaches left and down from there to (1060, 600).
    auto& panel = MakeGroup(*f.canvas, "Panel", Rect::At({1, 1}, {-20, -20}, {200, 100}));
    auto r = panel.GetComponent<hw::RectTransform>()->WorldRect();
    EXPECT_EQ(r.min, glm::vec2(1060, 600));
    EXPECT_EQ(r.max, glm::vec2(1260, 700));
    auto& child = MakeGroup(panel, "Child", Rect::Fill(10));
    auto c = child.GetComponent<hw::RectTransform>()->WorldRect();
    // Fill(10) insets the child by 10 from the panel's minimum of (1060, 600).
    EXPECT_EQ(c.min, glm::vec2(1070, 610));
    panel.transform().localScale = {0.5f, 0.5f, 1};
    r = panel.GetComponent<hw::RectTransform>()->WorldRect();
    EXPECT_EQ(r.size(), glm::vec2(100, 50));
    EXPECT_EQ(r.max, glm::vec2(1260, 700)) << "scaled about the pivot";
}

TEST(RectLayout, CanvasScalesToTheScreenByWidthAndHeight) {
    UiFixture f;
    *f.engine.GetService<hw::UiScreen>() = {2560, 1440};
    auto* canvas = f.canvas->GetComponent<hw::Canvas>();
    // The screen is twice 1280 by 720 in both directions, so the factor is 2 while the canvas
    // rectangle keeps its size in canvas units.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas->rect().max, glm::vec2(1280, 720));
    // Screen y grows downwards and canvas y upwards, so the bottom left of the screen is the
    // canvas origin.
    EXPECT_EQ(canvas->ScreenToCanvas({0, 1440}), glm::vec2(0, 0));
}

TEST(Events, TheTopMostWidgetTakesTheClickAndGroupsGateIt) {
    UiFixture f;
    int under = 0, over = 0;
    auto& a =
        MakeButton(*f.canvas, "Under", Rect::Center({0, 0}, {200, 100}), "", {1, 1, 1, 1}, [&] { ++under; });
    // Made after the button on the same canvas, so it is drawn over it. Being half transparent
    // does not let the pointer through; only raycastTarget does.
    auto& cover = MakeImage(*f.canvas, "Cover", Rect::Center({0, 0}, {400, 400}), {0, 0, 0, 0.5f});
    f.Click(a.gameObject());
    EXPECT_EQ(under, 0) << "the image drawn on top catches the pointer";
    cover.GetComponent<hw::Image>()->raycastTarget = false;
    f.Click(a.gameObject());
    EXPECT_EQ(under, 1);

    auto& group = MakeGroup(*f.canvas, "Group", Rect::Fill());
    auto& b = MakeButton(group, "Over", Rect::Center({0, 0}, {200, 100}), "", {1, 1, 1, 1}, [&] { ++over; });
    auto& g = group.AddComponent<hw::CanvasGroup>();
    g.interactable = false;
    f.Click(b.gameObject());
    EXPECT_EQ(over, 0) << "a non-interactable group takes the click and does nothing";
    EXPECT_EQ(under, 1);
    g.blocksRaycasts = false;
    f.Click(b.gameObject());
    EXPECT_EQ(under, 2) << "a group that lets pointers through reveals the button under it";
    g.blocksRaycasts = true;
    g.interactable = true;
    f.Click(b.gameObject());
    EXPECT_EQ(over, 1);
}

TEST(Events, AClickNeedsTheReleaseOverTheSameWidget) {
    UiFixture f;
    int clicks = 0;
    auto& a =
        MakeButton(*f.canvas, "A", Rect::Center({-300, 0}, {200, 100}), "", {1, 1, 1, 1}, [&] { ++clicks; });
    MakeButton(*f.canvas, "B", Rect::Center({300, 0}, {200, 100}), "", {1, 1, 1, 1});
    // A spans -400 to -200 from the centre and B spans 200 to 400, so the release is clearly
    // outside the pressed widget.
    f.events->PointerDown(0, hw::EventSystem::ScreenCenterOf(a.gameObject()));
    f.events->PointerUp(0, hw::EventSystem::ScreenCenterOf(*f.engine.Find("B")));
    EXPECT_EQ(clicks, 0);
}

TEST(Widgets, ASlidersFillShowsItsValue) {
    UiFixture f;
    auto& slider = MakeSlider(*f.canvas, "S", Rect::Center({0, 0}, {300, 40}), 0, 2, 0.5f);
    auto* fill = f.engine.FindByPath("Canvas/S/Fill")->GetComponent<hw::Image>();
    ASSERT_EQ(slider.fillImage.get(), fill);
    // The fill shows the position within the range: 0.5 in 0 to 2 is 0.25.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    EXPECT_EQ(fill->fillMethod, hw::Image::FillMethod::Horizontal);
    // 3.0 lies past the maximum of 2, so an out of range value is covered too.
    for (float v : {0.0f, 1.5f, 2.0f, 3.0f}) {
        slider.SetValue(v);
        EXPECT_FLOAT_EQ(fill->fillAmount, slider.normalizedValue()) << v;
    }
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    f.events->PointerDown(0, hw::EventSystem::ScreenCenterOf(slider.gameObject()));
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.01f) << "a press in the middle moves the fill there";
}

TEST(Widgets, SettingADifferentValueRaisesTheChangeHandlerOnce) {
    UiFixture f;
    std::vector<float> sliderValues;
    std::vector<bool> toggleValues;
    auto& slider = MakeSlider(*f.canvas, "S", Rect::Center({0, 0}, {300, 40}), 0, 1, 0.5f);
    slider.onValueChanged.AddListener([&](float v) { sliderValues.push_back(v); });
    // Only the middle call counts: 0.5 is already the value, 2.0 is clamped to 1.0 and raises the
    // handler, and 1.0 then changes nothing.
    slider.SetValue(0.5f);
    slider.SetValue(2.0f);
    slider.SetValue(1.0f);
    EXPECT_EQ(sliderValues, (std::vector<float>{1.0f})) << "clamped to the range, raised only on change";

    auto& toggle = MakeToggle(*f.canvas, "T", Rect::Center({0, 100}, {300, 60}), "flip", false);
    toggle.onValueChanged.AddListener([&](bool v) { toggleValues.push_back(v); });
    // Setting false again is no change. The next call raises true, and the click flips the toggle
    // back and raises false, which also hides its graphic.
    toggle.SetIsOn(false);
    toggle.SetIsOn(true);
    f.Click(toggle.gameObject());
    EXPECT_EQ(toggleValues, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle.graphic->activeSelf());
}

}  // namespace
