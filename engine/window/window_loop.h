#pragma once
#include <string>

namespace hw {

class Engine;

struct WindowOptions {
    std::string title = "Highwire";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;   // without it, or where the driver refuses it, frames are capped at 60 a second
    double seconds = 0;  // stop after this much real time (0: run until the game quits)
    long frames = 0;     // stop after this many frames (0: no limit)
    bool sound = true;   // open the sound device (the dummy driver when there is none)
};

/// True when a window can be opened here (an X11 or Wayland display is named).
bool DisplayAvailable();

/// Opens the window with a GL 3.3 core context (GLES 3.0 where that is all there is), starts the
/// renderer and the sound, and runs frames on the real clock until the game quits, the window is
/// closed or a bound is reached. Mouse and touch go to the event system, keys and gamepads to the
/// input service; F11 toggles fullscreen; losing focus pauses the sound. False, with a logged
/// reason, when no window could be opened.
bool RunWindowLoop(Engine& engine, const WindowOptions& options);

}  // namespace hw
