/*
 * Checks which on-screen controls are shown for each driving side and control mode, and how
 * buttons, keys, gamepad and tilt merge into one VehicleInput. The fixture puts two complete
 * control sets on one canvas, and the layout shows one and hides the other. Tests of the sides
 * write the saved preferences first and call a side method afterwards, because that call applies
 * them; a later change of control mode is picked up by the next frame. The gathering tests then
 * read the car input from whichever set the layout has put in force.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/camera_drag_area.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/input_settings.h"
#include "platform/vehicle/player_car_input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/platform/vehicle/controls_fixture.h"

namespace highwire {
namespace {

// Adds to the base fixture a layout with both control sets, a camera and a drag area, wired as the
// layout expects. The base part is built first, so the canvas and engine already exist when the
// references here are bound.
struct LayoutFixture : testing::ControlsFixture {
    ControlLayout& layout;
    hw::GameObject& dragArea;
    ChaseCamera& camera;
    int tutorialDrags = 0;

    LayoutFixture()
        : layout(canvas.AddComponent<ControlLayout>()),
          dragArea(canvas.AddChild("MobileDrag")),
          camera(engine.CreateObject("MainCamera").AddComponent<ChaseCamera>()) {
        // The left set spans x from 50 to 450 and the right set from 650 to 1050, so a pointer
        // press can never hit controls of both.
        MakeSet(layout.leftSet, "L", 100);
        MakeSet(layout.rightSet, "R", 700);
        auto& rt = dragArea.AddComponent<hw::RectTransform>();
        // On the 1280 x 720 canvas this covers x from 384 to 896 and y from 360 to 720, above the
        // controls, whose tops end at y = 300.
        rt.anchorMin = {0.3f, 0.5f};
        rt.anchorMax = {0.7f, 1.0f};
        rt.sizeDelta = {0, 0};
        dragArea.AddComponent<hw::Image>();
        layout.dragArea = &dragArea;
        layout.camera = &camera;
        // The callback captures this fixture, so the counter lives as long as the layout that
        // calls it.
        layout.onTutorialDrag = [this] { ++tutorialDrags; };
        // The four anchors have different positions, so a brake's final position tells which of
        // them the layout used.
        layout.brakeRightAnchor.anchoredPosition = {-150, 100};
        layout.brakeLeftAnchor.anchoredPosition = {150, 100};
        layout.gyroBrakeRightAnchor.anchoredPosition = {-300, 200};
        layout.gyroBrakeLeftAnchor.anchoredPosition = {300, 200};
        // One frame runs with everything wired before a test acts, so the tests start from a
        // layout that has already been through its first update.
        engine.Frame();
    }
    // Fills one set with controls on a grid of 100 units, matching their size, so neighbours touch
    // but do not overlap. With x = 100 the bottom row is gas at 100, brake at 200, left at 300 and
    // right at 400; handbrake, nitro and wheel sit in the row at y = 250.
    void MakeSet(ControlSet& set, const std::string& side, float x) {
        set.gas = &Control<ControlButton>(side + "Gas", {x, 100});
        set.brake = &Control<ControlButton>(side + "Brake", {x + 100, 100});
        set.left = &Control<ControlButton>(side + "Left", {x + 200, 100});
        set.right = &Control<ControlButton>(side + "Right", {x + 300, 100});
        set.steeringWheel = &Control<SteeringWheel>(side + "Wheel", {x + 250, 250});
        set.handbrake = &Control<ControlButton>(side + "Handbrake", {x, 250});
        set.nitro = &Control<ControlButton>(side + "Nitro", {x + 100, 250});
    }
    // Reads the object's own active flag, so a hidden parent would not make a control count as
    // hidden here.
    static bool Shown(const auto& handle) { return handle->gameObject().activeSelf(); }
};

TEST(ControlLayout, EachSideShowsItsSetAndHidesTheOther) {
    LayoutFixture f;
    // The value 1 means the guided race is over; with 0 the layout would leave the left brake and
    // handbrake as they are.
    f.prefs.SetInt("OneTimeTutorial", 1);
    f.layout.RightSideControlBtn();
    EXPECT_FALSE(f.layout.leftSideActive());
    for (auto* set : {&f.layout.leftSet, &f.layout.rightSet}) {
        // The same checks serve both sets: the expected visibility is true for the right set and
        // false for the left one, except for the wheel, which is hidden in both.
        const bool right = set == &f.layout.rightSet;
        EXPECT_EQ(LayoutFixture::Shown(set->gas), right);
        EXPECT_EQ(LayoutFixture::Shown(set->brake), right);
        EXPECT_EQ(LayoutFixture::Shown(set->left), right);
        EXPECT_EQ(LayoutFixture::Shown(set->right), right);
        EXPECT_EQ(LayoutFixture::Shown(set->handbrake), right);
        EXPECT_EQ(LayoutFixture::Shown(set->nitro), right);
        EXPECT_FALSE(LayoutFixture::Shown(set->steeringWheel));  // touch buttons steer
    }
    f.layout.LeftSideControlBtn();
    EXPECT_TRUE(f.layout.leftSideActive());
    EXPECT_TRUE(LayoutFixture::Shown(f.layout.leftSet.gas));
    EXPECT_TRUE(LayoutFixture::Shown(f.layout.leftSet.brake));
    EXPECT_FALSE(LayoutFixture::Shown(f.layout.rightSet.gas));
    EXPECT_EQ(f.engine.GetInstance<ControlLayout>(), &f.layout);
}

TEST(ControlLayout, DuringTheGuidedRaceTheLeftBrakeAndHandbrakeAreLeftAlone) {
    // Both starting states are needed: with one alone, a layout that forced the controls to that
    // state would pass as well as one that leaves them untouched.
    for (bool startShown : {true, false}) {
        LayoutFixture f;
        f.prefs.SetInt("OneTimeTutorial", 0);
        f.layout.leftSet.brake->gameObject().SetActive(startShown);
        f.layout.leftSet.handbrake->gameObject().SetActive(startShown);
        f.layout.RightSideControlBtn();
        EXPECT_EQ(LayoutFixture::Shown(f.layout.leftSet.brake), startShown);
        EXPECT_EQ(LayoutFixture::Shown(f.layout.leftSet.handbrake), startShown);
        EXPECT_FALSE(LayoutFixture::Shown(f.layout.leftSet.gas));
        EXPECT_TRUE(LayoutFixture::Shown(f.layout.rightSet.brake));  // the right-hand pair still follows
        // Switching back must not touch the pair either, even though the left set is now the one
        // in force.
        f.layout.LeftSideControlBtn();
        EXPECT_EQ(LayoutFixture::Shown(f.layout.leftSet.brake), startShown);
        EXPECT_EQ(LayoutFixture::Shown(f.layout.leftSet.handbrake), startShown);
        EXPECT_TRUE(LayoutFixture::Shown(f.layout.leftSet.gas));
        EXPECT_FALSE(LayoutFixture::Shown(f.layout.rightSet.brake));
    }
}

TEST(ControlLayout, BrakeAnchorsFollowFlipControlAndTheGyroMode) {
    struct Case {
        int flip;
        ControlMode mode;
        glm::vec2 position;
    } cases[] = {{0, ControlMode::TouchScreen, {-150, 100}},
                 {1, ControlMode::TouchScreen, {150, 100}},
                 {0, ControlMode::Gyro, {-300, 200}},
                 {1, ControlMode::Gyro, {300, 200}},
                 {1, ControlMode::SteeringWheel, {150, 100}}};
    for (const Case& c : cases) {
        LayoutFixture f;
        f.prefs.SetInt("OneTimeTutorial", 1);
        f.prefs.SetInt("FlipControl", c.flip);
        // The mode is set before the side method runs, because the brake's position is read
        // without a frame in between.
        InputSettings::Of(f.engine).ControlMode = c.mode;
        if (c.flip)
            f.layout.RightSideControlBtn();
        else
            f.layout.LeftSideControlBtn();
        // Both brakes must move to the same anchor, including the one in the hidden set.
        for (auto* set : {&f.layout.leftSet, &f.layout.rightSet}) {
            auto* rt = set->brake->GetComponent<hw::RectTransform>();
            EXPECT_EQ(rt->anchoredPosition, c.position) << c.flip << " " << static_cast<int>(c.mode);
            // The anchor corner goes with the sign of the offset: flip 0 uses the bottom right
            // corner, so x = -150 lies at canvas x 1130, and flip 1 uses the bottom left, so 150
            // lies at x 150.
            EXPECT_EQ(rt->anchorMin, c.flip ? glm::vec2(0, 0) : glm::vec2(1, 0));
        }
    }
}

// A guided race keeps the left-hand set although "FlipControl" is 1: its brake stays on the driving
// side instead of landing on the left-hand set's steering.
TEST(ControlLayout, TheBrakeFollowsTheSetInForceNotTheSavedSide) {
    LayoutFixture f;
    f.prefs.SetInt("OneTimeTutorial", 0);
    f.prefs.SetInt("FlipControl", 1);
    f.layout.LeftSideControlBtn();
    auto* rt = f.layout.leftSet.brake->GetComponent<hw::RectTransform>();
    // These are the values for the right-hand anchor, although a layout that went by the saved 1
    // would give (0, 0) and 150.
    EXPECT_EQ(rt->anchorMin, glm::vec2(1, 0));
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(-150, 100));
}

TEST(ControlLayout, ShownSteeringFollowsTheControlMode) {
    LayoutFixture f;
    f.prefs.SetInt("OneTimeTutorial", 1);
    f.layout.LeftSideControlBtn();
    auto& settings = InputSettings::Of(f.engine);
    settings.ControlMode = ControlMode::SteeringWheel;
    // No side method is called after the mode changes, so the frame alone has to bring the new
    // steering controls in.
    f.engine.Frame();
    EXPECT_TRUE(LayoutFixture::Shown(f.layout.leftSet.steeringWheel));
    EXPECT_FALSE(LayoutFixture::Shown(f.layout.leftSet.left));
    settings.ControlMode = ControlMode::Gyro;
    f.engine.Frame();
    EXPECT_FALSE(LayoutFixture::Shown(f.layout.leftSet.steeringWheel));
    EXPECT_FALSE(LayoutFixture::Shown(f.layout.leftSet.right));
    EXPECT_TRUE(LayoutFixture::Shown(f.layout.leftSet.gas));
    // A change of mode must not bring the other side's set back.
    EXPECT_FALSE(LayoutFixture::Shown(f.layout.rightSet.gas));
}

TEST(ControlLayout, DragAreaOrbitsTheCameraAndEndsTheDragPromptOnlyInTheGuidedRace) {
    for (int tutorialDone : {0, 1}) {
        LayoutFixture f;
        f.prefs.SetInt("OneTimeTutorial", tutorialDone);
        // The fixture gives the drag area just a transform and an image, so this component has to
        // come from the layout's own setup.
        ASSERT_NE(f.dragArea.GetComponent<CameraDragArea>(), nullptr);
        // The point {640, 600} lies inside the drag area, and the 100 pixel move to x = 740 stays
        // inside it.
        const glm::vec2 start = testing::ControlsFixture::Screen({640, 600});
        f.events.PointerDown(1, start);
        f.events.PointerMove(1, start + glm::vec2(100, 0));
        f.events.PointerUp(1, start + glm::vec2(100, 0));
        // Canvas units equal pixels here, so 100 pixels turn the camera by 100 times the degrees
        // per unit. This holds in both runs; just the prompt callback depends on the preference.
        EXPECT_NEAR(f.camera.orbit().x, 100 * f.layout.dragDegreesPerUnit, 1e-3f);
        EXPECT_EQ(f.tutorialDrags, tutorialDone ? 0 : 1);
    }
}

TEST(PlayerCarInput, EverySourceFeedsTheCar) {
    using Key = hw::Key;
    // Each case changes a fresh fixture and names the full expected input, in the order throttle,
    // brake, steer, handbrake, nitro. Fields that a case does not drive are thus checked to stay
    // at zero.
    struct Case {
        const char* name;
        std::function<void(LayoutFixture&)> act;
        VehicleInput expected;
    } cases[] = {
        {"nothing", [](LayoutFixture&) {}, {}},
        {"right-hand gas and left",
         [](LayoutFixture& x) {
             // Writing Pressed stands in for a finger. The right-hand set is in force for all the
             // cases, so these buttons count, while the same write on the left-hand set must give
             // nothing.
             x.layout.rightSet.gas->Pressed = true;
             x.layout.rightSet.left->Pressed = true;
         },
         {1, 0, -1, false, 0}},
        {"the hidden set drives nothing", [](LayoutFixture& x) { x.layout.leftSet.gas->Pressed = true; }, {}},
        {"brake, handbrake and nitro",
         [](LayoutFixture& x) {
             x.layout.rightSet.brake->Pressed = true;
             x.layout.rightSet.handbrake->Pressed = true;
             x.layout.rightSet.nitro->Pressed = true;
         },
         {0, 1, 0, true, 1}},
        {"keys",
         [](LayoutFixture& x) {
             x.input.QueueKey(Key::W, true);
             x.input.QueueKey(Key::D, true);
             x.input.QueueKey(Key::LeftShift, true);
             x.input.QueueKey(Key::Space, true);
             // The queued keys are taken in here by hand, because the input is gathered without
             // running an engine frame.
             x.input.BeginFrame();
         },
         {1, 0, 1, true, 1}},
        {"arrows both ways cancel",
         [](LayoutFixture& x) {
             x.input.QueueKey(Key::Left, true);
             x.input.QueueKey(Key::Right, true);
             x.input.QueueKey(Key::Down, true);
             x.input.BeginFrame();
         },
         {0, 1, 0, false, 0}},
        {"gamepad",
         [](LayoutFixture& x) {
             x.input.SetAxis(hw::GamepadAxis::TriggerRight, 0.7f);
             // With a dead zone of 0.15 the rest of the range is rescaled: (0.575 - 0.15) / (1 -
             // 0.15) = 0.5, and the sign is kept. The trigger value 0.7 passes through unchanged.
             x.input.SetAxis(hw::GamepadAxis::LeftX, -0.575f);  // half way past the dead zone
             x.input.SetButton(hw::GamepadButton::A, true);
         },
         {0.7f, 0, -0.5f, false, 1}},
        {"tilt in the gyro mode",
         [](LayoutFixture& x) {
             InputSettings::Of(x.engine).ControlMode = ControlMode::Gyro;
             InputSettings::Of(x.engine).GyroSensitivity = 2;
             // Sideways tilt 0.25 times sensitivity 2 gives the expected steer of 0.5.
             x.input.acceleration = {0.25f, -1, 0};
             x.layout.rightSet.right->Pressed = true;  // hidden in the gyro mode: no steer from it
         },
         {0, 0, 0.5f, false, 0}},
        {"keys while the controls are hidden (before GO)",
         [](LayoutFixture& x) {
             x.input.QueueKey(Key::Up, true);
             x.input.QueueKey(Key::Left, true);
             x.input.BeginFrame();
             x.input.SetAxis(hw::GamepadAxis::TriggerRight, 0.7f);
             // Hiding the gas button of the set in force is enough to silence the keys and the
             // trigger too, so a car cannot be driven off while its controls are not shown.
             x.layout.rightSet.gas->gameObject().SetActive(false);
         },
         {}},
        {"tilt is ignored with touch buttons",
         [](LayoutFixture& x) {
             x.input.acceleration = {0.4f, -1, 0};
         },
         {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps held keys, axis values and the control mode from
        // leaking into the next one.
        LayoutFixture x;
        x.prefs.SetInt("OneTimeTutorial", 1);
        x.layout.RightSideControlBtn();
        c.act(x);
        // Gyro mode hides the steering buttons at the next frame; read the layout as it then stands.
        if (InputSettings::Of(x.engine).ControlMode != ControlMode::TouchScreen)
            x.layout.RightSideControlBtn();
        // The last argument is the stick's dead zone, on which the numbers of the gamepad case
        // rest.
        const VehicleInput got =
            PlayerCarInput::Gather(&x.layout, InputSettings::Of(x.engine), &x.input, 0.15f);
        EXPECT_NEAR(got.throttle, c.expected.throttle, 1e-4f) << c.name;
        EXPECT_NEAR(got.brake, c.expected.brake, 1e-4f) << c.name;
        EXPECT_NEAR(got.steer, c.expected.steer, 1e-3f) << c.name;
        EXPECT_EQ(got.handbrake, c.expected.handbrake) << c.name;
        EXPECT_NEAR(got.nitro, c.expected.nitro, 1e-4f) << c.name;
    }
}

TEST(PlayerCarInput, DrivesTheCarItSitsOn) {
    LayoutFixture f;
    f.prefs.SetInt("OneTimeTutorial", 1);
    f.layout.LeftSideControlBtn();
    auto& car = f.engine.CreateObject("Car");
    // The controller is added before the input component, which writes into the controller on the
    // same object.
    auto& vc = car.AddComponent<VehicleController>();
    car.AddComponent<PlayerCarInput>();
    // This is the centre of the left set's gas button, so the press travels the whole way from
    // pointer to button to layout to car.
    const glm::vec2 gas = testing::ControlsFixture::Screen({100, 100});
    f.events.PointerDown(1, gas);
    f.engine.Frame();
    EXPECT_FLOAT_EQ(vc.input.throttle, 1.0f);
    f.events.PointerUp(1, gas);
    // The throttle is gathered again in each frame, so it falls back to 0 in the first frame after
    // the finger lifts.
    f.engine.Frame();
    EXPECT_FLOAT_EQ(vc.input.throttle, 0.0f);
}

}  // namespace
}  // namespace highwire
