#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Collider;
}

namespace highwire {

enum class CameraMode;

// The script of the tutorial drive, on the player's car: a 14 s intro during which the car ignores
// its controls, the driving camera stepping through its views once the scene calls camera1, and at
// the finish line the car coasting out with its engine off, confetti, then the ending scene (2 s)
// and the tutorial-complete panel (5 s). Every step is a delayed call on scaled time; the calls of
// the ending run although the car's own object is switched off by then.
class TutorialCar : public hw::Component {
  public:
    hw::Handle<hw::GameObject> StartingScene;  // the intro, hidden when driving begins
    hw::Handle<hw::GameObject> cam;            // carries the ChaseCamera; switched on at 14 s
    hw::Handle<hw::GameObject> confettiparticle;
    hw::Handle<hw::GameObject> maincamera;  // its camera goes off 2 s after the finish
    hw::Handle<hw::GameObject> EndingScene;
    hw::Handle<hw::GameObject> tutorialComplete;

    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void Inspect(hw::Inspector& in) const override;

    void wait();
    void Waitforstart();
    /// Starts the camera chain; called by the scene content, never by code.
    void camera1();
    void camera2();
    void camera3();
    void camera4();
    void camera5();
    void waitforcom();
    void waitforTutorialcom();

  private:
    void SetCameraMode(CameraMode mode);
};

}  // namespace highwire
