/*
 * Plays the real "GamePlay" scene through the fixture's Start, which saves the mode, level and car
 * and then loads the scene, and checks the race from the intro to the finish, the crash and the
 * pause menu. Seconds runs 60 frames per second asked for, so under a slowed time scale less game
 * time passes. Much of the timing hangs on the intro, which hands over between 9.3 and 9.7 seconds
 * after the load; tests that drive therefore wait at least 10. Objects are read through the level
 * set-up, the UI manager, tags and paths, and such pointers last only until the next load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cars/car_catalog.h"
#include "content/track/level_builder.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gameplay_scene_fixture.h"
#include "menu/setting.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/car_positions.h"
#include "race/oponents.h"
#include "race/player.h"
#include "race/wreck_pieces.h"
#include "track/chr_ramdom.h"

namespace gameplay_test {
namespace {

using highwire::_UIManager;

// Lets the component write its fields out as JSON, where an unset reference shows up as null.
// Lists must have at least one entry and no null among them. listSize adds a minimum length for
// lists and does nothing at 0. A missing name ends this helper, so the names after it are not
// looked at, while the calling test goes on.
void ExpectFilled(const hw::Component& component, const std::vector<std::string>& fields,
                  size_t listSize = 0) {
    hw::Inspector in;
    component.Inspect(in);
    for (const auto& name : fields) {
        ASSERT_TRUE(in.fields.contains(name)) << name;
        const auto& v = in.fields[name];
        EXPECT_FALSE(v.is_null()) << component.TypeName() << "." << name << " is empty";
        if (v.is_array()) {
            EXPECT_FALSE(v.empty()) << name;
            for (const auto& e : v) EXPECT_FALSE(e.is_null()) << name << " has an empty entry";
            if (listSize) {
                EXPECT_GE(v.size(), listSize) << name;
            }
        }
    }
}

TEST_F(GamePlayScene, EveryFieldTheRaceRulesReadIsFilled) {
    Start(1, 2, 3);
    engine.Frame();
    // Ten entries, one for each car of the catalog.
    ExpectFilled(setup(), {"CarPrefab", "AICar", "DestroyCarPrefab"}, 10);
    // Twelve entries, one for each level.
    ExpectFilled(setup(), {"Levels", "LevelTimer"}, 12);
    ExpectFilled(setup(),
                 {"PickCheckPoint", "EndSceneObj", "Confettiparticle", "PlayerLastCheckpoint", "SpawnCar"});
    ExpectFilled(ui(), {"ControlsPanel",
                        "ControlslLR",
                        "Timer",
                        "MissionNo",
                        "LeftSideNos",
                        "RightSideNos",
                        "CountDown",
                        "skipBtn",
                        "Startcamera",
                        "MainCamera",
                        "DirLight",
                        "CamFar",
                        "postprocessing",
                        "clicksound",
                        "BGSound",
                        "SimpleLoading",
                        "CpLoading",
                        "SpeedParticles",
                        "PauseBtnB",
                        "TutorialPanel",
                        "GasBtnT",
                        "NosBtnT",
                        "SliderTutorialimg",
                        "MobileDrag",
                        "TutorialButtons",
                        "TurorialObjc",
                        "Fadeinout",
                        "RespawnBtn",
                        "RespawnLife",
                        "MissionClearDialog",
                        "Stars",
                        "TimeReward",
                        "ComTimingtxt",
                        "NetReward",
                        "ComTotalCoins",
                        "CoinsAnimation",
                        "LevelNextBtn",
                        "PlayerPosition",
                        "PostionBar",
                        "DoubleRewardDialog",
                        "ComDoubleRewardtxt",
                        "GameOverDialog",
                        "GameOverTimeReward",
                        "GameOverNetReward",
                        "GameOVerTotalCoins",
                        "GameOverCoinsAnimation",
                        "skipMissionDialog",
                        "SkipMissionNo",
                        "MissionFailedTxt",
                        "MissionSkipTxt",
                        "MissionSkipNextBtn",
                        "ReviveDialog",
                        "GiveLivePanel",
                        "Player"});
    EXPECT_EQ(ui().CountDown.size(), 4u);
    EXPECT_EQ(ui().TutorialButtons.size(), 6u);
    EXPECT_EQ(ui().TurorialObjc.size(), 2u);
    // Compares pointers: the tutorial must point at the control the player really presses, not at
    // a look-alike.
    EXPECT_EQ(ui().TutorialButtons[5]->GetComponent<highwire::ControlButton>(),
              ui().ControlslLR->leftSet.nitro.get())
        << "entry 5 is the nitro control";
    for (size_t i = 3; i <= 5; ++i) EXPECT_NE(ui().TutorialButtons[i]->GetChild(0), nullptr);
    EXPECT_NE(engine.FindByPath("Canvas/Setting"), nullptr);
    // The places are counted from 1, so entry 0 is left out.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(ui().CarPosition[i]) << "podium place " << i;
}

TEST_F(GamePlayScene, TheTimeLimitsAreTheLevelFilesAndTheRaceLevelsLimitRunsTheClock) {
    Start(1, 4, 0);
    engine.Frame();
    for (int n = 1; n <= 12; ++n) {
        // Levels are counted from 1 and the list from 0, so level 4 has its limit in entry 3.
        EXPECT_EQ(setup().LevelTimer[n - 1], highwire::LevelTimeLimit(engine, n)) << "level " << n;
        EXPECT_GT(setup().LevelTimer[n - 1], 0);
    }
    // After a single frame the intro is still running and the clock shows the full limit.
    EXPECT_EQ(ui().leveltime, setup().LevelTimer[3]);
    EXPECT_TRUE(setup().Levels[3]->activeSelf());
    EXPECT_EQ(setup().SpawnCar->parent(), nullptr);
}

TEST_F(GamePlayScene, TheCarsOfTheRaceAreTheChosenCarAndTwoHeldOpponents) {
    Start(1, 2, 6);
    engine.Frame();
    auto* car = setup().SpawnCar.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), "Player");
    const auto& data = highwire::CarCatalog::Of(engine).car(6);
    EXPECT_FLOAT_EQ(car->GetComponent<highwire::VehicleController>()->stats.topSpeed, data.stats.topSpeed);
    for (auto* opponent : {setup().LeftSideOponet.get(), setup().RightSideOponent.get()}) {
        ASSERT_NE(opponent, nullptr);
        EXPECT_NE(opponent->GetComponent<highwire::_Oponents>(), nullptr);
        // Held like this until GO; the intro test checks that both are released.
        EXPECT_FALSE(opponent->GetComponent<highwire::VehicleController>()->ControlEnabled);
    }
    auto* leftDriver = setup().LeftSideOponet->GetComponent<highwire::AiDriver>();
    ASSERT_TRUE(leftDriver->Path);
    EXPECT_EQ(leftDriver->Path->gameObject().tag(), "LeftWayPoint");
}

TEST_F(GamePlayScene, TheSwitchedOnLevelCarriesItsFinishSceneryNumberedAsTheRulesAddressIt) {
    Start(1, 3, 0);
    engine.Frame();
    // The finish scenery is addressed by child position: 0 and 1 are the weights, 2 to 4 the cars
    // in first to third place, 5 the podium, 6 the camera, 7 and 8 the cars to be smashed, 10 the
    // spectators. Adding or moving a child shifts these numbers and breaks the rules that use
    // them.
    auto* end = setup().EndSceneObj.get();
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->activeSelf()) << "hidden by the set-up until the finish";
    EXPECT_FALSE(setup().Confettiparticle->activeSelf());
    EXPECT_NE(setup().Confettiparticle->GetComponent<hw::ParticleSystem>(), nullptr);
    // Either coordinate will do: the scenery must have been moved away from the origin.
    EXPECT_TRUE(end->transform().position().z != 0 || end->transform().position().x != 0);
    ASSERT_EQ(end->childCount(), 13u);
    for (int place = 2; place <= 4; ++place) {
        auto* positions = end->GetChild(place)->GetComponent<highwire::CarPositions>();
        ASSERT_NE(positions, nullptr) << "child " << place;
        EXPECT_EQ(positions->Cars.size(), 10u);
        // All ten models stand ready at each place, and none shows until the result is known.
        for (auto& model : positions->Cars) EXPECT_FALSE(model->activeSelf());
    }
    EXPECT_NE(end->GetChild(6)->GetComponent<hw::Camera>(), nullptr);
    for (int i : {7, 8}) {
        std::vector<highwire::EndingcarDestroy*> cars;
        // The scenery is still switched off here, so the search has to include inactive objects.
        end->GetChild(i)->GetComponentsInChildren(cars, true);
        EXPECT_EQ(cars.size(), 1u) << "child " << i;
    }
    for (int i : {0, 1}) EXPECT_EQ(end->GetChild(i)->tag(), "Hurdles");
    std::vector<highwire::ChrRamdom*> spots;
    end->GetChild(10)->GetComponentsInChildren(spots, true);
    ASSERT_GE(spots.size(), 3u);
    for (auto* spot : spots) {
        EXPECT_EQ(spot->Char.size(), 9u);
        // Picks one of the three figures drawn for the race, hence 0 to 2.
        EXPECT_GE(spot->Charindex, 0);
        EXPECT_LE(spot->Charindex, 2);
    }
    // The finish removes these again, which the race mode finish test checks.
    EXPECT_NE(engine.FindWithTag("Baloons"), nullptr);
    // Only the switched-on level was built.
    EXPECT_FALSE(setup().Levels[0]->GetComponent<highwire::LevelBuilder>()->built());
}

TEST_F(GamePlayScene, TheIntroFliesOverTheCourseAndHandsOverToTheDrivingCameraAtGo) {
    Start(1, 2, 0);
    auto* intro = engine.FindWithTag("CutSceneCam");
    ASSERT_NE(intro, nullptr);
    // The waits add up from the load: 1.5 s still, 2.5 s flying, 5.0 s well along the course, 9.3
    // s just before GO and 9.7 s just after it. A change in the length of the intro has to be
    // carried into these steps.
    Seconds(1.5);
    EXPECT_EQ(intro->GetComponent<hw::Animator>()->currentState(), "Idle");
    // The resting position, from which the flight is measured later.
    const glm::vec3 still = intro->transform().position();
    EXPECT_TRUE(ui().SimpleLoading->activeSelf());
    Seconds(1.0);
    EXPECT_FALSE(ui().SimpleLoading->activeSelf());
    EXPECT_EQ(intro->GetComponent<hw::Animator>()->currentState(), "Fly");
    Seconds(2.5);
    EXPECT_GT(glm::distance(intro->transform().position(), still), 20.0f) << "flying over the course";
    Seconds(4.3);  // 9.3 s: just before GO, low behind the start grid
    const glm::vec3 start = setup().PlayerPos->transform().position();
    EXPECT_LT(glm::distance(intro->transform().position(), start), 20.0f);
    EXPECT_FALSE(ui().ControlsPanel->interactable);
    Seconds(0.4);
    // The camera object is only switched off, so the pointer taken before the flight can still be
    // read.
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_TRUE(ui().MainCamera->GetComponent<hw::Camera>()->enabled());
    EXPECT_FLOAT_EQ(ui().ControlsPanel->alpha, 1.0f);
    EXPECT_TRUE(ui().ControlsPanel->interactable);
    EXPECT_FALSE(ui().skipBtn->activeSelf());
    // The opponents are released at the same moment as the player's controls.
    for (auto* opponent : {setup().LeftSideOponet.get(), setup().RightSideOponent.get()})
        EXPECT_TRUE(opponent->GetComponent<highwire::VehicleController>()->ControlEnabled);
}

// Clicks the way a finger does, by sending a press and a release to the middle of the object on
// the screen. Unlike a direct call on the button, this needs the object to be visible and the
// event system to find it there. A failed check returns from On only, and the test continues.
struct Clicks {
    hw::Engine& engine;
    void On(const std::string& path) {
        auto* o = engine.FindByPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        auto* events = engine.GetService<hw::EventSystem>();
        const glm::vec2 at = hw::EventSystem::ScreenCenterOf(*o);
        events->PointerDown(0, at);
        events->PointerUp(0, at);
        // Runs a frame so that what the click started is in place when the test looks.
        engine.Frame();
    }
};

TEST_F(GamePlayScene, ThePauseButtonOpensThePausePanelAndResumeClosesIt) {
    Start(0, 3, 1);
    // Waits until the intro is over and the driving controls are in use.
    Seconds(10);
    Clicks click{engine};
    click.On("Canvas/HUD/PauseBtn");
    auto* pause = Find("Canvas/PausePanel");
    EXPECT_TRUE(pause->activeSelf());
    // Game time stands still, yet frames still run, which is why the clicks on the panels below
    // work while paused.
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    click.On("Canvas/PausePanel/Panel/SettingsBtn");
    EXPECT_TRUE(Find("Canvas/Setting")->activeSelf());
    click.On("Canvas/Setting/CloseBtn");
    EXPECT_FALSE(Find("Canvas/Setting")->activeSelf());
    click.On("Canvas/PausePanel/Panel/ResumeBtn");
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(GamePlayScene, HoldingNitroAndGasShowsTheSpeedLinesAndTheGaugesFollowTheCar) {
    Start(0, 3, 2);
    Seconds(10);
    // The set on the side in use. Pressed stays true until it is cleared, so the button counts as
    // held across all the frames between.
    const auto& set = ui().ControlslLR->activeSet();
    set.gas->Pressed = true;
    set.nitro->Pressed = true;
    Seconds(1.0);
    EXPECT_TRUE(ui().SpeedParticles->activeSelf());
    auto* car = setup().SpawnCar->GetComponent<highwire::VehicleController>();
    EXPECT_LT(car->Nitro, 100.0f);
    // A full tank is 100, so with 80 left the bar stands at 0.8. The tolerance allows 2 units
    // between the car's value and the one last drawn.
    EXPECT_NEAR(ui().LeftSideNos->fillAmount, car->Nitro / 100.0f, 0.02f);
    set.nitro->Pressed = false;
    // The speed lines get a moment to switch off after the release.
    Seconds(0.2);
    EXPECT_FALSE(ui().SpeedParticles->activeSelf());
}

// The speedometer follows the car; the place shows in the race mode only.
TEST_F(GamePlayScene, TheGaugesShowTheSpeedAndInTheRaceModeThePlace) {
    for (int mode : {0, 1}) {
        // The second pass loads the scene again, so the pointers below are fetched inside the
        // loop.
        Start(mode, 3, 0);
        Seconds(10);
        ui().ControlslLR->activeSet().gas->Pressed = true;
        Seconds(3.0);
        auto* speed = Find("Canvas/ControlsPanel/Gauges/Speedometer/Speed");
        ASSERT_NE(speed, nullptr);
        // Reads the leading number and ignores what follows it. A text that does not start with a
        // number throws, which fails the test.
        const int kmh = std::stoi(speed->GetComponent<hw::Text>()->text);
        auto* car = setup().SpawnCar->GetComponent<highwire::VehicleController>();
        // The car is still accelerating, so the figure drawn may trail the real speed a little.
        EXPECT_NEAR(kmh, car->SpeedKmh(), 6.0) << mode;
        // Without this, a gauge stuck at 0 beside a car that does not move would pass.
        EXPECT_GT(kmh, 30) << mode;
        auto* plate = Find("Canvas/ControlsPanel/Gauges/PlacePlate");
        ASSERT_NE(plate, nullptr);
        // The plate exists in both modes and is only hidden in the solo one.
        EXPECT_EQ(plate->activeSelf(), mode == 1);
        if (mode == 1) {
            const std::string text =
                Find("Canvas/ControlsPanel/Gauges/PlacePlate/Place")->GetComponent<hw::Text>()->text;
            // The place depends on how the opponents drive, so any of the three is accepted; the
            // check is on the form of the text.
            EXPECT_TRUE(text == "1ST/3" || text == "2ND/3" || text == "3RD/3") << text;
        }
    }
}

// The right-hand steering button turns the car to the right of the race camera's picture: the car's
// nose, seen through the camera, moves to the right half of the screen.
TEST_F(GamePlayScene, SteeringRightTurnsTheCarTowardsTheRightOfTheScreen) {
    // Both sides are tried, since a picture that drifts one way by itself would pass a test of
    // that side alone.
    for (bool right : {true, false}) {
        Start(0, 3, 0);
        Seconds(10);
        const auto& set = ui().ControlslLR->activeSet();
        set.gas->Pressed = true;
        Seconds(1.0);
        (right ? set.right : set.left)->Pressed = true;
        Seconds(0.4);
        hw::GameObject* camera = engine.FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        auto* lens = camera->GetComponent<hw::Camera>();
        ASSERT_NE(lens, nullptr);
        const hw::Transform& car = setup().SpawnCar->transform();
        // Takes a point 15 units ahead of the car through the view and then the projection, as the
        // renderer would for a 16:9 picture.
        const glm::vec4 clip = lens->ProjectionMatrix(16.0f / 9.0f) * lens->ViewMatrix() *
                               glm::vec4(car.position() + car.forward() * 15.0f, 1.0f);
        // Must hold before the division: for a point behind the camera w is negative, and left and
        // right would swap.
        ASSERT_GT(clip.w, 0.0f) << "the nose is in front of the camera";
        // With clip.x = 0.5 and w = 10 the nose is at 0.05, right of the middle. The limit of 0.02
        // is one hundredth of the picture's width, so a tiny sway does not count as steering.
        const float screenX = clip.x / clip.w;  // -1 left edge, +1 right edge
        if (right)
            EXPECT_GT(screenX, 0.02f);
        else
            EXPECT_LT(screenX, -0.02f);
    }
}

// The car is put on the finish line, as if it had driven there.
void CrossTheLine(hw::Engine& engine) {
    // A missing line or car ends this helper only; the calling test goes on and fails at its own
    // checks.
    auto* line = engine.FindWithTag("MissionClear");
    ASSERT_NE(line, nullptr);
    auto* car = engine.FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    // Half a unit up, so the wheels do not start inside the road.
    car->transform().SetPosition(line->transform().position() + glm::vec3(0, 0.5f, 0));
    car->transform().SetRotation(line->transform().rotation());
    // The car needs some speed of its own to roll on over the line; this replaces whatever it had.
    car->GetComponent<hw::Rigidbody>()->SetVelocity(line->transform().forward() * 8.0f);
}

TEST_F(GamePlayScene, AFinishInTheRaceModeShowsThePodiumAndSmashesTheFinishCars) {
    Start(1, 2, 4);
    // The car is put on the line soon after GO, far ahead of the opponents, which is why the
    // player is expected to win.
    Seconds(10);
    CrossTheLine(engine);
    // The finish is checked in steps counted from the line: 0.5 s, 2.9 s, 6.1 s, 8.1 s and 9.6 s.
    Seconds(0.5);
    auto* end = setup().EndSceneObj.get();
    ASSERT_TRUE(end->activeSelf());
    EXPECT_TRUE(end->GetChild(5)->activeSelf()) << "the podium stands from the line on";
    EXPECT_TRUE(setup().Confettiparticle->activeSelf());
    Seconds(2.4);  // the finish sequence has started
    // The weights, 0 and 1, are left out because they come later; the podium, 5, was checked
    // above.
    for (int i : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_TRUE(end->GetChild(i)->activeSelf()) << "child " << i;
    auto* first = end->GetChild(2)->GetComponent<highwire::CarPositions>();
    // Child 2 is first place, and index is the number of the car shown there, here the one given
    // to Start.
    EXPECT_EQ(first->index, 4) << "the player won";
    EXPECT_TRUE(first->Cars[4]->activeSelf());
    auto* second = end->GetChild(3)->GetComponent<highwire::CarPositions>();
    // The left opponent takes second place, shown with the same car number it raced with.
    EXPECT_TRUE(second->Cars[setup().LeftSideOponetIndex]->activeSelf());
    // The scenery's own camera, child 6, has taken over from the race camera.
    EXPECT_FALSE(ui().MainCamera->GetComponent<hw::Camera>()->enabled());
    EXPECT_EQ(engine.FindWithTag("Baloons"), nullptr);
    Seconds(3.2);
    EXPECT_TRUE(end->GetChild(0)->activeSelf() && end->GetChild(1)->activeSelf()) << "the weights drop";
    Seconds(2.0);
    for (int i : {7, 8}) {
        std::vector<highwire::EndingcarDestroy*> cars;
        end->GetChild(i)->GetComponentsInChildren(cars, true);
        // The search includes hidden objects, so an empty list means that the cars were destroyed
        // and not just switched off.
        EXPECT_TRUE(cars.empty()) << "finish car " << i << " was smashed";
    }
    Seconds(1.5);
    EXPECT_TRUE(ui().MissionClearDialog->activeSelf());
}

TEST_F(GamePlayScene, AFinishInTheSoloModeShowsOnlyTheWinnersPlace) {
    Start(0, 2, 7);
    Seconds(10);
    CrossTheLine(engine);
    // About the same moment at which the race mode test looks at the finish sequence.
    Seconds(3.0);
    auto* end = setup().EndSceneObj.get();
    EXPECT_TRUE(end->GetChild(2)->GetComponent<highwire::CarPositions>()->Cars[7]->activeSelf());
    // The cars to be smashed and some of the scenery stay hidden here, while the race mode shows
    // them.
    for (int i : {7, 8, 9, 11, 12}) EXPECT_FALSE(end->GetChild(i)->activeSelf()) << "child " << i;
    for (int i : {6, 10}) EXPECT_TRUE(end->GetChild(i)->activeSelf()) << "child " << i;
    // Every spectator spot shows the one figure of the race's draw that its index names.
    std::vector<highwire::ChrRamdom*> spots;
    end->GetChild(10)->GetComponentsInChildren(spots, true);
    // The race draws three figure numbers, and a spot's Charindex picks one of them. With
    // Charindex 1 and Chr2index 6, the spot shows Char[6] and hides the other eight.
    const int drawn[3] = {setup().Chr1index, setup().Chr2index, setup().Chr3index};
    for (auto* spot : spots) {
        for (int f = 0; f < 9; ++f)
            EXPECT_EQ(spot->Char[f]->activeSelf(), f == drawn[spot->Charindex])
                << spot->gameObject().Path() << " " << f;
    }
    // Second and third place stay empty, since there is nobody else to show.
    for (int place : {3, 4})
        for (auto& model : end->GetChild(place)->GetComponent<highwire::CarPositions>()->Cars)
            EXPECT_FALSE(model->activeSelf());
    // Seven seconds after the line. In the race mode the weights were already down by 6.1, so by
    // now they would have appeared.
    Seconds(4.0);
    EXPECT_FALSE(end->GetChild(0)->activeSelf()) << "no weights in the solo mode";
}

TEST_F(GamePlayScene, ACrashIntoAHazardThrowsTheWreckApartInSlowMotionAndBringsANewCar) {
    Start(0, 2, 5);
    Seconds(10);
    auto* car = setup().SpawnCar.get();
    ASSERT_NE(car, nullptr);
    // A hazard right in front of the car, which runs into it.
    auto& hazard = engine.CreateObject("Hazard");
    hazard.SetTag("Hurdles");
    // Six units ahead at 15 units per second is about 0.4 s, or 24 frames, well within the 60
    // allowed below.
    hazard.transform().SetPosition(car->transform().position() + car->transform().forward() * 6.0f +
                                   glm::vec3(0, 1, 0));
    // Turned like the car, so that the 8 unit wide face lies across its path and cannot be missed.
    hazard.transform().SetRotation(car->transform().rotation());
    hazard.AddComponent<hw::BoxCollider>().size = {8, 3, 1};
    car->GetComponent<hw::Rigidbody>()->SetVelocity(car->transform().forward() * 15.0f);
    // Turns false when the crash removes the car, which is what ends the loop below.
    hw::Handle<hw::GameObject> carHandle(car);
    for (int i = 0; i < 60 && carHandle; ++i) engine.Frame();
    // One more frame, so that what the crash set off is in effect before it is checked.
    engine.Frame();
    EXPECT_EQ(engine.time.timeScale, 0.2f) << "slow motion";
    auto* wreck = engine.FindWithTag("PlayerDestroyCar");
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->parent(), nullptr) << "freed from the car";
    Seconds(1.4);  // 0.28 s of slow motion
    float spread = 0;
    // Only children with a body are flying pieces; the distance is taken from the wreck's own
    // position.
    for (auto& piece : wreck->children())
        if (piece->GetComponent<hw::Rigidbody>())
            spread =
                std::max(spread, glm::distance(piece->transform().position(), wreck->transform().position()));
    EXPECT_GT(spread, 1.0f) << "the pieces fly apart";
    // Long enough for the slow motion to end, the wreck to be cleared and the new car to appear.
    // The wreck pointer must not be used after this.
    Seconds(3.5);
    auto* fresh = engine.FindWithTag("Player");
    ASSERT_NE(fresh, nullptr) << "the free respawn";
    EXPECT_NE(fresh, car);
    EXPECT_LT(
        glm::distance(fresh->transform().position(), setup().PlayerLastCheckpoint->transform().position()),
        1.0f)
        << "at the preset respawn point near the start";
    EXPECT_EQ(engine.FindWithTag("PlayerDestroyCar"), nullptr) << "the wreck is gone";
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

TEST_F(GamePlayScene, ThePauseMenuSettingsMoveTheControlsAtOnceAndSaveTheSide) {
    Start(1, 2, 0);
    // Past the intro, so the controls on the screen are in use.
    Seconds(12);
    auto* settingsObject = engine.FindByPath("Canvas/Setting");
    ASSERT_NE(settingsObject, nullptr);
    // Opened directly and not through the pause menu, so the race goes on while the toggle is
    // tried.
    settingsObject->SetActive(true);
    engine.Frame();
    auto* setting = settingsObject->GetComponent<highwire::Setting>();
    ASSERT_NE(setting, nullptr);
    ASSERT_TRUE(setting->FlipControl);
    // The starting side has to be the left one, or the move below would prove nothing.
    EXPECT_TRUE(ui().ControlslLR->leftSideActive());
    setting->FlipControl->SetIsOn(true);
    EXPECT_FALSE(ui().ControlslLR->leftSideActive()) << "the controls moved to the right at once";
    // The saved value is 1 for the right side and 0 for the left.
    EXPECT_EQ(prefs().GetInt(highwire::keys::FlipControl), 1);
    // Switched back as well, to show that the move and the saving work in both directions.
    setting->FlipControl->SetIsOn(false);
    EXPECT_TRUE(ui().ControlslLR->leftSideActive());
    EXPECT_EQ(prefs().GetInt(highwire::keys::FlipControl), 0);
}

// An opponent that falls off the course is put back on a lane slot above the deck; it settles there
// instead of carrying its falling speed into the deck and bouncing off it.
TEST_F(GamePlayScene, AnOpponentPutBackAfterAFallSettlesOnTheTrackWithoutBouncing) {
    Start(1, 2, 3);
    // The opponents have been released by now, so the car is racing when it is moved.
    Seconds(11);
    hw::GameObject* car = setup().LeftSideOponet.get();
    ASSERT_NE(car, nullptr);
    auto* rb = car->GetComponent<hw::Rigidbody>();
    hw::GameObject* under = engine.Find("UnderCourse");
    ASSERT_NE(under, nullptr);
    // Put down low with a falling speed of 20, as if it had just gone over the edge.
    car->transform().SetPosition(under->transform().position() + glm::vec3(0, 5, 0));
    rb->SetVelocity({0, -20, 0});
    // The reference height. A falling car cannot climb 5 units by itself, so such a rise means it
    // was put back.
    const float fallen = car->transform().position().y;
    int frames = 0;
    while (car->transform().position().y < fallen + 5.0f && frames++ < 120) engine.Frame();
    // If the car never rises, the loop stops after 120 frames and leaves the count at 121, which
    // fails here.
    ASSERT_LT(frames, 120) << "never put back";
    const float back = car->transform().position().y;
    // Starts at the height of the put-back, the highest point a car that simply settles should
    // reach. Only a bounce takes it noticeably above.
    float highest = back;
    for (int i = 0; i < 90; ++i) {
        engine.Frame();
        highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_LT(highest, back + 0.2f);
    // After 1.5 s the car must be nearly at rest vertically; the speed of 20 from the fall must be
    // gone.
    EXPECT_LT(std::abs(rb->velocity().y), 1.0f);
}

}  // namespace
}  // namespace gameplay_test
