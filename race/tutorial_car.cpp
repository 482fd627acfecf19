/*
 * Plays the tutorial drive as chains of delayed calls. Start opens the intro chain, camera1 opens
 * the camera chain, and the finish trigger opens the ending chain. The chains share no state and
 * do not wait for each other; each step schedules the next one, so a step that is left out ends
 * its chain.
 */
#include "race/tutorial_car.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace highwire {

namespace {

// An empty handle is skipped, so a scene object that is not set does not stop the rest of a step.
void SetActive(const hw::Handle<hw::GameObject>& object, bool active) {
    if (hw::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void TutorialCar::Start() {
    Invoke(&TutorialCar::Waitforstart, 14.0f);
    Invoke(&TutorialCar::wait, 1.0f);
}

void TutorialCar::wait() {
    // The sensing trigger an AI driver makes is named so; the first active one goes off.
    if (hw::GameObject* detector = engine().Find("Detector")) detector->SetActive(false);
}

void TutorialCar::Waitforstart() {
    SetActive(cam, true);
    SetActive(StartingScene, false);
    // Control comes in the same step as the driving camera, so the player does not steer behind
    // the intro.
    if (auto* car = GetComponent<VehicleController>()) car->ControlEnabled = true;
}

void TutorialCar::SetCameraMode(CameraMode mode) {
    hw::GameObject* camera = cam.get();
    // Without a camera object or a ChaseCamera on it the mode change is dropped, but the chain
    // goes on.
    if (auto* chase = camera ? camera->GetComponent<ChaseCamera>() : nullptr) chase->Mode = mode;
}

void TutorialCar::camera1() {
    SetCameraMode(CameraMode::ThirdPerson);
    // Counted from camera1, the changes come at 10, 15, 25 and 32 s.
    Invoke(&TutorialCar::camera2, 10.0f);
}

void TutorialCar::camera2() {
    SetCameraMode(CameraMode::Wheel);
    Invoke(&TutorialCar::camera3, 5.0f);
}

void TutorialCar::camera3() {
    SetCameraMode(CameraMode::ThirdPerson);
    Invoke(&TutorialCar::camera4, 10.0f);
}

void TutorialCar::camera4() {
    SetCameraMode(CameraMode::Top);
    Invoke(&TutorialCar::camera5, 7.0f);
}

void TutorialCar::camera5() {
    // The chain ends in this view, as nothing more is scheduled.
    SetCameraMode(CameraMode::ThirdPerson);
}

void TutorialCar::OnTriggerEnter(hw::Collider& other) {
    if (other.gameObject().tag() != "MissionClear") return;
    if (auto* body = GetComponent<hw::Rigidbody>()) body->drag = 2.0f;
    // The engine stops here, but the car object stays active for 2 s more, so the coasting can be
    // seen.
    if (auto* car = GetComponent<VehicleController>()) car->StopEngine();
    SetActive(confettiparticle, true);
    // A second line crossing within the 2 s schedules the ending once more; it repeats the same steps.
    Invoke(&TutorialCar::waitforcom, 2.0f);
}

void TutorialCar::waitforcom() {
    gameObject().SetActive(false);
    // Just the camera component is disabled; its object stays active.
    if (hw::GameObject* main = maincamera.get())
        if (auto* camera = main->GetComponent<hw::Camera>()) camera->SetEnabled(false);
    SetActive(EndingScene, true);
    Invoke(&TutorialCar::waitforTutorialcom, 3.0f);
}

void TutorialCar::waitforTutorialcom() {
    SetActive(tutorialComplete, true);
}

void TutorialCar::Inspect(hw::Inspector& in) const {
    in("StartingScene", StartingScene);
    in("cam", cam);
    in("confettiparticle", confettiparticle);
    in("maincamera", maincamera);
    in("EndingScene", EndingScene);
    in("tutorialComplete", tutorialComplete);
}

}  // namespace highwire
