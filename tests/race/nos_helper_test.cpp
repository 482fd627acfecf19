/*
 * Drives the nitro control through press, physics step and release, and checks the gas control
 * held along with it and the camera's maximum field of view. The gas follows a press or release at
 * once, while the tank is compared with the limit of five in a step, so the tests set the tank,
 * press and then step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/control_button.h"
#include "race/nos_helper.h"
#include "race_fixture.h"

namespace {

using highwire::NosHelper;
using race_test::RaceScene;

// The nitro control beside the gas control, the race camera, and a solo race car whose own nitro rule is
// switched off so that the tests set its tank.
struct NitroControls : RaceScene {
    highwire::ControlButton* gas = nullptr;
    highwire::ControlButton* nos = nullptr;
    highwire::ChaseCamera* cam = nullptr;
    NosHelper* helper = nullptr;

    NitroControls() {
        Save(0, 2, 0);
        Load();
        auto& controls = engine.CreateObject("Controls");
        gas = &controls.AddChild("Gas").AddComponent<highwire::ControlButton>();
        auto& nitro = controls.AddChild("Nitro");
        nos = &nitro.AddComponent<highwire::ControlButton>();
        cam = &engine.CreateObject("ChaseCam").AddComponent<highwire::ChaseCamera>();
        // The helper sits on the nitro object itself. Its gas and camera references are set before
        // the frame below, in which it finds the car and its own control.
        helper = &nitro.AddComponent<NosHelper>();
        helper->gasbtn = gas;
        helper->Cam = cam;
        engine.Frame();
        HoldTank();
    }
    // Has to be repeated for a new car, since the switch belongs to the controller of the car that
    // was current at the call.
    void HoldTank() { controller()->SetEnabled(false); }
    highwire::VehicleController* controller() { return car()->GetComponent<highwire::VehicleController>(); }
    void Press() {
        // The flag goes first, so the control already counts as held when the helper's callback
        // runs.
        nos->Pressed = true;
        helper->NosBtnDown();
    }
    void Release() {
        nos->Pressed = false;
        helper->NosBtnUp();
    }
    /// One physics step: 0.02 s of scaled time.
    void Step() { engine.Frames(2); }
};

TEST(NosHelper, StartFindsThePlayersCarAndItsOwnControl) {
    NitroControls n;
    EXPECT_EQ(n.helper->Player.get(), n.controller());
    EXPECT_EQ(n.helper->nosbtn.get(), n.nos);
}

TEST(NosHelper, HoldingNitroHoldsTheGasAndWidensTheViewWhileTheTankHoldsMoreThanFive) {
    struct Case {
        float nitro;
        float wantFov;
    };
    // 5.01 and 5 sit on the two sides of the limit: exactly 5 no longer widens the view.
    for (const Case& c : std::vector<Case>{{100, 120}, {5.01f, 120}, {5, 70}, {0, 70}}) {
        NitroControls n;
        n.controller()->Nitro = c.nitro;
        n.Press();
        EXPECT_TRUE(n.gas->Pressed);
        n.Step();
        EXPECT_FLOAT_EQ(n.cam->MaxFieldOfView, c.wantFov) << "nitro " << c.nitro;
    }
}

TEST(NosHelper, TheViewNarrowsWhileHeldOnceTheTankFallsToFive) {
    NitroControls n;
    // Nothing sets the tank here, so the wide view below relies on a new car starting with more
    // than five.
    n.Press();
    n.Step();
    EXPECT_FLOAT_EQ(n.cam->MaxFieldOfView, 120.0f);
    n.controller()->Nitro = 5.0f;
    n.Step();
    EXPECT_FLOAT_EQ(n.cam->MaxFieldOfView, 70.0f);
    EXPECT_TRUE(n.gas->Pressed) << "the gas stays held with the control";
}

TEST(NosHelper, ReleasingLetsGoOfTheGasAndNarrowsTheViewAtOnce) {
    NitroControls n;
    n.Press();
    n.Step();
    n.gas->Pressed = true;  // the player's other finger on the gas
    n.Release();
    EXPECT_FALSE(n.gas->Pressed);
    EXPECT_FLOAT_EQ(n.cam->MaxFieldOfView, 70.0f);
}

TEST(NosHelper, WhileTheControlIsNotHeldTheStepLeavesTheViewAlone) {
    NitroControls n;
    // 95 is neither the wide 120 nor the narrow 70, so a write of either by the step would show.
    n.cam->MaxFieldOfView = 95.0f;
    n.Step();
    EXPECT_FLOAT_EQ(n.cam->MaxFieldOfView, 95.0f);
    EXPECT_FALSE(n.gas->Pressed);
}

// After a respawn the rule reads the tank of the new car, not of the one that fell.
TEST(NosHelper, FollowsTheCurrentCarAfterARespawn) {
    NitroControls n;
    // 100 in the old tank and 2 in the new one tell the cars apart: reading the old one would give
    // 120 instead of 70.
    n.controller()->Nitro = 100.0f;
    n.engine.Destroy(n.car());
    n.handler().SpawnPlayer();
    n.engine.Frame();
    n.HoldTank();
    n.controller()->Nitro = 2.0f;
    n.Press();
    n.Step();
    EXPECT_EQ(n.helper->Player.get(), n.controller());
    EXPECT_FLOAT_EQ(n.cam->MaxFieldOfView, 70.0f);
}

}  // namespace
