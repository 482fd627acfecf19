/*
 * Translates SDL events into the engine's own input. Handle takes one event at a time: keys, pad
 * buttons, axes and the accelerometer go to the Input service, mouse and fingers to the
 * EventSystem as numbered pointers, and an event whose service is absent is dropped. Open pads,
 * finger numbers and the stick's lean are remembered between events. UpdateTilt is called after a
 * batch of events and makes up an acceleration from the stick or the keys while no sensor has
 * reported.
 */
#include "engine/window/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/event_system.h"

namespace hw {

namespace {

// Returns false and leaves *key unset for a key the game does not use, so read it only after true.
bool KeyOf(SDL_Keycode code, Key* key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            *key = Key::Back;
            return true;
        case SDLK_UP:
            *key = Key::Up;
            return true;
        case SDLK_DOWN:
            *key = Key::Down;
            return true;
        case SDLK_LEFT:
            *key = Key::Left;
            return true;
        case SDLK_RIGHT:
            *key = Key::Right;
            return true;
        case SDLK_w:
            *key = Key::W;
            return true;
        case SDLK_a:
            *key = Key::A;
            return true;
        case SDLK_s:
            *key = Key::S;
            return true;
        case SDLK_d:
            *key = Key::D;
            return true;
        case SDLK_SPACE:
            *key = Key::Space;
            return true;
        // Both shift keys arrive as one, so the game cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            *key = Key::LeftShift;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            *key = Key::Return;
            return true;
        case SDLK_F11:
            *key = Key::F11;
            return true;
        default:
            return false;
    }
}

bool ButtonOf(Uint8 b, GamepadButton* out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            *out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            *out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            *out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            *out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            *out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            *out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            *out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            *out = GamepadButton::RightShoulder;
            return true;
        default:
            return false;
    }
}

// As with the keys and buttons, *out is set only when the result is true.
bool AxisOf(Uint8 a, GamepadAxis* out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            *out = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            *out = GamepadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            *out = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            *out = GamepadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            *out = GamepadAxis::TriggerLeft;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            *out = GamepadAxis::TriggerRight;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Closes the pads still connected; those unplugged earlier were closed and erased on their removal
// event.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInput::Handle(const SDL_Event& e, float pixelScale, int drawableWidth, int drawableHeight) {
    Input* input = engine_.GetService<Input>();
    EventSystem* events = engine_.GetService<EventSystem>();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Repeats of a held key are dropped, so holding it queues a single press. KeyOf comes
            // last in the test, so key is set whenever it is queued.
            if (input && !e.key.repeat && KeyOf(e.key.keysym.sym, &key))
                input->QueueKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, but the removal event carries the instance
            // id, so the map is keyed by the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (input && ButtonOf(e.cbutton.button, &b)) {
                input->SetButton(b, down);
                // The pad's Back also counts as the Back key, so code that listens for the key
                // hears both.
                if (b == GamepadButton::Back) input->QueueKey(Key::Back, down);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            if (input && AxisOf(e.caxis.axis, &a)) {
                // The raw range is -32768 to 32767, so the lowest value lands just below -1 and is
                // clamped.
                float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
                // A raw 3000 is about 0.09 and becomes 0; 4000 is about 0.122 and passes unscaled.
                // Triggers go through this too.
                if (std::abs(v) < 0.12f) v = 0;  // stick dead zone
                input->SetAxis(a, v);
                // Kept after the dead zone, so a resting stick is exactly 0, which UpdateTilt
                // tests before it turns to the keys.
                if (a == GamepadAxis::LeftX) stickTilt_ = v;
            }
            break;
        }
        case SDL_SENSORUPDATE:
            // A phone's accelerometer in m/s^2; the game reads g.
            if (input && SDL_SensorGetDeviceType(e.sensor.which) == SDL_SENSOR_ACCEL) {
                // From here on UpdateTilt leaves the acceleration to the sensor.
                sensorSeen_ = true;
                input->acceleration = glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) / 9.81f;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The mouse is pointer 0. Mouse events that SDL makes from touches are skipped, as the
            // finger events below already report them.
            if (events && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                // Mouse positions are in window units: with a drawable twice as wide as the
                // window, x = 100 becomes pixel 200.
                const glm::vec2 at = glm::vec2(e.button.x, e.button.y) * pixelScale;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    events->PointerDown(0, at);
                else
                    events->PointerUp(0, at);
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so hovering sends nothing.
            if (events && (e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                events->PointerMove(0, glm::vec2(e.motion.x, e.motion.y) * pixelScale);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!events) break;
            // Finger positions run from 0 to 1 across the window: 0.5 on a drawable 1600 wide is
            // pixel 800.
            const glm::vec2 at{e.tfinger.x * drawableWidth, e.tfinger.y * drawableHeight};
            if (e.type == SDL_FINGERDOWN) {
                // Takes the smallest free number from 1 up, as 0 is the mouse. With fingers 1 and
                // 2 down, lifting the first frees 1 for the next touch while the other stays 2.
                int id = 1;
                for (;; ++id) {
                    bool used = false;
                    for (auto& [f, taken] : fingers_) used = used || taken == id;
                    if (!used) break;
                }
                fingers_[e.tfinger.fingerId] = id;
                events->PointerDown(id, at);
            } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                // Only a finger whose press was recorded gets here; a motion or release of an
                // unknown one is ignored.
                if (e.type == SDL_FINGERMOTION) {
                    events->PointerMove(it->second, at);
                } else {
                    events->PointerUp(it->second, at);
                    fingers_.erase(it);
                }
            }
            break;
        }
        default:
            break;
    }
}

void SdlInput::UpdateTilt() {
    Input* input = engine_.GetService<Input>();
    if (!input || sensorSeen_ || input->accelerationFed) return;
    // Without a sensor the stick, or else the steering keys, lean the "device" sideways.
    float x = stickTilt_;
    // The keys count only while the stick rests; left and right held together cancel out.
    if (x == 0) {
        if (input->GetKey(Key::Left) || input->GetKey(Key::A)) x -= 0.5f;
        if (input->GetKey(Key::Right) || input->GetKey(Key::D)) x += 0.5f;
    }
    // Keeps the vector 1 g long: x = 0.5 gives y of about -0.87, and no lean gives (0, -1, 0),
    // straight down.
    input->acceleration = glm::vec3(x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f);
}

}  // namespace hw
