/*
 * Drives the press button, the steering wheel and the shared input settings the way a player
 * would, by sending pointer events with finger ids and then reading the resulting state. Each test
 * builds a fresh engine, so no press or setting carries over to the next. Positions are written as
 * canvas points and turned into screen pixels before they are sent. Press results are read
 * straight after the event, while the wheel's return to centre needs engine frames to pass.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "platform/vehicle/input_settings.h"
#include "tests/platform/vehicle/controls_fixture.h"

namespace highwire {
namespace {

using testing::ControlsFixture;

TEST(ControlButton, PressedWhileAnyFingerHoldsIt) {
    ControlsFixture f;
    auto& gas = f.Control<ControlButton>("Gas", {200, 200});
    int downs = 0, ups = 0;
    gas.onDown.AddListener([&] { ++downs; });
    gas.onUp.AddListener([&] { ++ups; });
    const glm::vec2 at = ControlsFixture::Screen({200, 200});
    f.events.PointerDown(1, at);
    EXPECT_TRUE(gas.Pressed);
    // Finger 2 lands 20 pixels right of the centre, still inside the control, whose half width is
    // 50.
    f.events.PointerDown(2, at + glm::vec2(20, 0));
    f.events.PointerUp(1, at);
    EXPECT_TRUE(gas.Pressed);  // the second finger still holds it
    f.events.PointerUp(2, at);
    EXPECT_FALSE(gas.Pressed);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // Sliding off keeps the press until the finger lifts, as a driving pedal should.
    f.events.PointerDown(1, at);
    // 300 pixels is far outside the 50 pixel half width, so the release below also has to reach
    // the button from outside its rectangle.
    f.events.PointerMove(1, at + glm::vec2(300, 0));
    EXPECT_TRUE(gas.Pressed);
    f.events.PointerUp(1, at + glm::vec2(300, 0));
    EXPECT_FALSE(gas.Pressed);
}

TEST(ControlButton, WritingPressedHoldsItAndAHiddenControlLetsGo) {
    ControlsFixture f;
    auto& gas = f.Control<ControlButton>("Gas", {200, 200});
    gas.Pressed = true;  // the nitro control holds the gas this way
    f.engine.Frames(3);
    EXPECT_TRUE(gas.Pressed);
    // The listener is added after the written press, so it counts just the release caused by
    // hiding.
    int ups = 0;
    gas.onUp.AddListener([&] { ++ups; });
    f.events.PointerDown(1, ControlsFixture::Screen({200, 200}));
    // Finger 1 is still down here and is never lifted, so showing the control again must not bring
    // the old press back.
    gas.gameObject().SetActive(false);
    EXPECT_FALSE(gas.Pressed);
    EXPECT_EQ(ups, 1);
    gas.gameObject().SetActive(true);
    EXPECT_FALSE(gas.Pressed);
}

TEST(ControlButton, IgnoresPressesWhileNotInteractable) {
    ControlsFixture f;
    auto& panel = f.canvas.AddChild("ControlsPanel");
    // Stretched over the canvas, the panel keeps the same origin, so {300, 100} inside it is the
    // same point that Screen converts.
    panel.AddComponent<hw::RectTransform>().Stretch();
    auto& group = panel.AddComponent<hw::CanvasGroup>();
    auto& brake = f.Control<ControlButton>("Brake", {300, 100}, &panel);
    const glm::vec2 at = ControlsFixture::Screen({300, 100});
    group.interactable = false;
    f.events.PointerDown(1, at);
    EXPECT_FALSE(brake.Pressed);
    // Lifting the finger before the flags change makes the next PointerDown a fresh press rather
    // than a second one from a held finger.
    f.events.PointerUp(1, at);
    group.interactable = true;
    brake.interactable = false;
    f.events.PointerDown(1, at);
    EXPECT_FALSE(brake.Pressed);
    f.events.PointerUp(1, at);
    brake.interactable = true;
    f.events.PointerDown(1, at);
    EXPECT_TRUE(brake.Pressed);
}

TEST(SteeringWheel, TurnsWithTheDragAndSpringsBack) {
    ControlsFixture f;
    auto& wheel = f.Control<SteeringWheel>("Wheel", {640, 360});
    // Start at the top of the wheel and drag a quarter turn clockwise to its right side.
    f.events.PointerDown(1, ControlsFixture::Screen({640, 410}));
    for (int i = 1; i <= 10; ++i) {
        // Canvas y points up, so a falling angle is clockwise: 81 degrees at i = 1, down to 0 at i
        // = 10, which is the point {690, 360}.
        const float a = glm::radians(90.0f - 9.0f * i);
        f.events.PointerMove(1, ControlsFixture::Screen({640 + 50 * std::cos(a), 360 + 50 * std::sin(a)}));
    }
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.5f);
    EXPECT_NEAR(wheel.Value(), 90.0f / wheel.maxAngle, 0.01f);
    f.engine.Frames(10);
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.5f);  // held
    f.events.PointerUp(1, ControlsFixture::Screen({690, 360}));
    f.engine.Frames(30);
    EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
    // Past full lock it stops.
    f.events.PointerDown(1, ControlsFixture::Screen({640, 410}));
    for (int i = 1; i <= 60; ++i) {
        // Sixty steps of 9 degrees make 540 degrees anticlockwise, and the value must stop at -1
        // instead of running on.
        const float a = glm::radians(90.0f + 9.0f * i);
        f.events.PointerMove(1, ControlsFixture::Screen({640 + 50 * std::cos(a), 360 + 50 * std::sin(a)}));
    }
    EXPECT_FLOAT_EQ(wheel.Value(), -1.0f);
}

TEST(InputSettings, OneInstanceTiltTimesSensitivityClamped) {
    hw::Engine engine;
    InputSettings& s = InputSettings::Of(engine);
    EXPECT_EQ(&s, &InputSettings::Of(engine));
    EXPECT_EQ(s.ControlMode, ControlMode::TouchScreen);
    struct Case {
        float sensitivity, sideways, steer;
    } cases[] = {{1, 0.3f, 0.3f}, {2, 0.3f, 0.6f}, {2, -0.3f, -0.6f}, {3, 0.5f, 1.0f}, {0, 0.9f, 0.0f}};
    for (const Case& c : cases) {
        // Sensitivity 3 with a tilt of 0.5 gives 1.5, which is clamped to 1, and sensitivity 0
        // switches the tilt off.
        s.GyroSensitivity = c.sensitivity;
        EXPECT_NEAR(s.TiltSteer(c.sideways), c.steer, 1e-6f);
    }
}

}  // namespace
}  // namespace highwire
