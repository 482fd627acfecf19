// The tutorial drive on the real "Tutorial" scene and the headless clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "content/game_setup.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/autopilot.h"
#include "race/tutorial_car.h"
#include "race/tutorial_respawn.h"
#include "tests/scratch_folder.h"
#include "tests/test_game.h"

namespace {

using highwire::CameraMode;
using highwire::TutorialCar;

// A new fixture is built for each test, so the times below count from a fresh scene. The folder is
// declared first and thus outlives the engine that uses it.
struct TutorialScene : ::testing::Test {
    testpaths::ScratchFolder dir{"tutorial"};
    hw::Engine engine;
    hw::Handle<hw::GameObject> car;

    TutorialScene() {
        testpaths::SetUpTestGame(engine, testpaths::TestGameOptions(dir.path()));
        // The preferences get their first-run values before the scene loads, and the car can only
        // be looked up once the scene exists.
        highwire::RunFirstRunInitialisation(*engine.GetService<hw::PrefStore>());
        engine.LoadSceneNow("Tutorial");
        car = engine.FindWithTag("Player");
    }

    TutorialCar& script() { return *car->GetComponent<TutorialCar>(); }
    highwire::VehicleController& controller() { return *car->GetComponent<highwire::VehicleController>(); }
    // Reads the mode from the camera object itself, so it also works while that object is still
    // inactive during the intro.
    CameraMode Mode() { return script().cam->GetComponent<highwire::ChaseCamera>()->Mode; }
    /// Runs until `t` seconds of game time have passed since the scene started.
    void Until(double t) {
        while (engine.time.time < t) engine.Frame();
    }
    // Tests hand this collider straight to OnTriggerEnter, so they can reach the finish at a
    // chosen moment without driving the course.
    hw::Collider& FinishLine() {
        hw::GameObject* line = engine.FindWithTag("MissionClear");
        EXPECT_NE(line, nullptr);
        return *line->GetComponent<hw::Collider>();
    }
    bool Active(const hw::Handle<hw::GameObject>& o) { return o && o->activeInHierarchy(); }
};

TEST_F(TutorialScene, TheCarIgnoresItsControlsUntilTheIntroEnds) {
    ASSERT_TRUE(car);
    engine.GetService<hw::Input>()->SetAxis(hw::GamepadAxis::TriggerRight, 1.0f);  // full gas throughout
    Until(2.0);
    // The reference is taken at 2 seconds, so movement during the scene's first moments does not
    // count against the car.
    const glm::vec3 standing = car->transform().position();
    EXPECT_FALSE(controller().ControlEnabled);
    // The checks at 13.9 and 14.05 seconds enclose the end of the intro at 14, so a change that
    // comes too early fails as well as one that comes too late.
    Until(13.9);
    EXPECT_LT(glm::length(car->transform().position() - standing), 0.2f) << "no gas taken during the intro";
    EXPECT_TRUE(Active(script().StartingScene));
    EXPECT_FALSE(Active(script().cam));

    Until(14.05);
    EXPECT_TRUE(controller().ControlEnabled);
    EXPECT_FALSE(Active(script().StartingScene)) << "the intro is gone";
    EXPECT_TRUE(Active(script().cam)) << "the driving camera takes over";
    Until(16.0);
    EXPECT_GT(glm::length(car->transform().position() - standing), 3.0f) << "now the gas drives";
}

TEST_F(TutorialScene, TheFirstActiveDetectorGoesOffAfterOneSecond) {
    Until(0.9);
    hw::GameObject* sensing = engine.Find("Detector");
    ASSERT_NE(sensing, nullptr) << "the show car's sensing trigger";
    // The handle can tell whether the object still exists. The detector has to be switched off,
    // not destroyed, so the handle must still be valid after the wait.
    hw::Handle<hw::GameObject> handle(sensing);
    Until(1.05);
    ASSERT_TRUE(handle);
    EXPECT_FALSE(handle->activeSelf());
}

TEST_F(TutorialScene, TheCameraStepsThroughItsViewsFromTheEndOfTheIntro) {
    // The intro's title animation calls camera1 as it ends, at 14 s.
    struct Step {
        double at;
        CameraMode mode;
    };
    // The delays add up along the chain: the changes are due at 24, 29, 39 and 46 seconds.
    const Step steps[] = {{14.0 + 10, CameraMode::Wheel},
                          {14.0 + 10 + 5, CameraMode::ThirdPerson},
                          {14.0 + 10 + 5 + 10, CameraMode::Top},
                          {14.0 + 10 + 5 + 10 + 7, CameraMode::ThirdPerson}};
    CameraMode before = CameraMode::ThirdPerson;
    for (const Step& s : steps) {
        // Each change is checked 0.1 seconds before and after its due time. The first look still
        // expects the previous mode, which is why it is carried along in before.
        Until(s.at - 0.1);
        EXPECT_EQ(Mode(), before) << "just before " << s.at << " s";
        Until(s.at + 0.1);
        EXPECT_EQ(Mode(), s.mode) << "just after " << s.at << " s";
        before = s.mode;
    }
    // This is 24 seconds after the last change, longer than any delay in the chain, so a further
    // step would have shown.
    Until(70.0);
    EXPECT_EQ(Mode(), CameraMode::ThirdPerson) << "the chain ends with camera5";
}

TEST_F(TutorialScene, TheFinishStopsTheCarThenShowsTheEndingAndThePanel) {
    Until(16.0);
    // The ending is timed from the moment the line is crossed, so the times below are offsets from
    // t.
    const double t = engine.time.time;
    script().OnTriggerEnter(FinishLine());
    EXPECT_FLOAT_EQ(car->GetComponent<hw::Rigidbody>()->drag, 2.0f);
    EXPECT_FALSE(controller().engineRunning());
    EXPECT_TRUE(Active(script().confettiparticle));
    EXPECT_FALSE(Active(script().EndingScene));

    // The pairs of checks enclose the two steps of the ending: the car gives way to the ending
    // scene after 2 seconds, and the panel follows 3 seconds later, at 5.
    Until(t + 1.95);
    EXPECT_TRUE(car->activeSelf());
    Until(t + 2.05);
    EXPECT_FALSE(car->activeSelf()) << "the car vanishes";
    EXPECT_FALSE(script().maincamera->GetComponent<hw::Camera>()->enabled());
    EXPECT_TRUE(Active(script().EndingScene));
    EXPECT_FALSE(Active(script().tutorialComplete));
    Until(t + 4.95);
    EXPECT_FALSE(Active(script().tutorialComplete));
    Until(t + 5.05);
    EXPECT_TRUE(Active(script().tutorialComplete));

    // The camera chain goes on without the car: camera2 at 24 s, camera3 at 29 s.
    Until(24.1);
    // The car has been inactive since about 18 seconds. It is switched off and not destroyed, so
    // its script can still be asked for the mode.
    EXPECT_EQ(Mode(), CameraMode::Wheel);
    Until(29.1);
    EXPECT_EQ(Mode(), CameraMode::ThirdPerson);
}

TEST_F(TutorialScene, ASecondLineEntryWithinTwoSecondsRunsTheEndingTwice) {
    Until(16.0);
    const double t = engine.time.time;
    script().OnTriggerEnter(FinishLine());
    Until(t + 1.0);
    // The two runs overlap. The first shows its ending at t + 2 and its panel at t + 5, the second
    // at t + 3 and t + 6. Hiding each object after the first run makes the second one visible.
    script().OnTriggerEnter(FinishLine());
    Until(t + 2.05);
    ASSERT_TRUE(Active(script().EndingScene));
    script().EndingScene->SetActive(false);  // so that the second run shows
    Until(t + 3.05);
    EXPECT_TRUE(Active(script().EndingScene)) << "waitforcom ran again";
    Until(t + 5.05);
    ASSERT_TRUE(Active(script().tutorialComplete));
    script().tutorialComplete->SetActive(false);
    Until(t + 6.05);
    EXPECT_TRUE(Active(script().tutorialComplete)) << "and so did waitforTutorialcom";
}

TEST_F(TutorialScene, TheAutopilotDrivesTheCourseToTheCompletePanel) {
    highwire::AutopilotSwitch::Of(engine).SetOn(true);
    // A negative value means that the line has not been crossed yet.
    double crossed = -1;
    while (engine.time.time < 120.0 && crossed < 0) {
        engine.Frame();
        // The finish is recognised by the drag of 2 that the car's script sets there. The value is
        // exact in floating point, so it can be compared directly.
        if (car && car->GetComponent<hw::Rigidbody>()->drag == 2.0f) crossed = engine.time.time;
    }
    // If the 120 seconds of game time run out first, crossed is still -1 and fails here.
    ASSERT_GT(crossed, 14.0) << "the car reached the finish line";
    EXPECT_LT(car->transform().position().y, 40.0f);
    Until(crossed + 5.1);
    EXPECT_TRUE(Active(script().tutorialComplete));
}

TEST_F(TutorialScene, AFallPutsTheCarBackOnTheCourse) {
    // The intro is over by now, so the car stands on the grid with its controls enabled, and no
    // gas is given.
    Until(15.0);
    const glm::vec3 start = car->transform().position();
    auto& respawn = *car->GetComponent<highwire::TutorialRespawn>();
    // Over the edge beside the grid.
    car->transform().SetPosition(start + car->transform().right() * 30.0f);
    // Six seconds leave time for the fall and for the car to be put back; the second fall below
    // gets the same.
    Until(21.0);
    EXPECT_LT(glm::length(car->transform().position() - start), 2.0f) << "back where it started";

    highwire::AutopilotSwitch::Of(engine).SetOn(true);
    while (!respawn.lastCheckpoint() && engine.time.time < 60.0) engine.Frame();
    // The loop above also ends when its time limit is reached, so this tells a passed checkpoint
    // from a timeout.
    ASSERT_NE(respawn.lastCheckpoint(), nullptr) << "the first checkpoint passed";
    const glm::vec3 checkpoint = respawn.lastCheckpoint()->transform().position();
    // The autopilot is switched off before the second fall, as it would otherwise drive the car
    // away from the checkpoint before its position is checked.
    highwire::AutopilotSwitch::Of(engine).SetOn(false);
    car->transform().SetPosition(car->transform().position() + car->transform().right() * 30.0f);
    Until(engine.time.time + 6.0);
    EXPECT_LT(glm::length(car->transform().position() - checkpoint), 2.0f) << "back at the checkpoint";
    // The car must not keep the speed of its drive or fall after it has been put back.
    EXPECT_LT(glm::length(car->GetComponent<hw::Rigidbody>()->velocity()), 3.0f);
}

}  // namespace
