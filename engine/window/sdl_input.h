#pragma once
#include <SDL.h>

#include <map>

namespace hw {

class Engine;

// Hands SDL's events to the engine: keys and gamepads to the Input service, mouse and fingers to
// the EventSystem (pointer 0 the mouse, 1.. the fingers), the accelerometer to the tilt reading.
class SdlInput {
  public:
    explicit SdlInput(Engine& engine) : engine_(engine) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Takes one event; `pixelScale` turns window coordinates into drawable pixels.
    void Handle(const SDL_Event& event, float pixelScale, int drawableWidth, int drawableHeight);
    /// After the events of a frame: the desktop stand-in for the tilt sensor.
    void UpdateTilt();

  private:
    Engine& engine_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;  // owned; closed in the destructor
    std::map<SDL_FingerID, int> fingers_;
    bool sensorSeen_ = false;
    float stickTilt_ = 0;
};

}  // namespace hw
