#include "engine/window/window_loop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/application_pause.h"
#include "engine/audio/audio_system.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/window/sdl_input.h"

namespace hw {

namespace {

// The window and its context, closed in the right order whatever way the loop ends.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }
};

bool CreateContext(Window& w, const WindowOptions& options) {
    struct Profile {
        int mask, major, minor;
    };
    for (const Profile p :
         {Profile{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, Profile{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        if (!w.window) continue;
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) return true;
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    return false;
}

// SDL falls back to a driver without a screen when the named display cannot be reached; a window
// there shows nothing and its software context can take a minute to tear down. Unless the driver
// was asked for by name, that fallback is a display we cannot use. Empty when the display is fine.
std::string UnreachableDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return "";
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return "";
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) named += std::string(named.empty() ? "" : " or ") + name + "=" + value;
    }
    if (named.empty()) named = "no display";
    return named + " names no display server the game can reach (the only video driver left is " + driver +
           ")";
}

}  // namespace

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool RunWindowLoop(Engine& engine, const WindowOptions& options) {
    // Touches arrive as fingers; SDL's copies of them as mouse clicks would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        LogError(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (const std::string why = UnreachableDisplay(); !why.empty()) {
        LogError("Cannot open a window: " + why + "; use --headless to run without one");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        return false;
    }
    auto window = std::make_unique<Window>();
    if (!CreateContext(*window, options)) {
        LogError(std::string("Cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: ") + SDL_GetError());
        return false;
    }
    LogInfo(std::string("Window with ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const bool vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!engine.GetService<UiScreen>()) engine.SetService(std::make_shared<UiScreen>());
    if (!engine.GetService<AudioMaster>()) engine.SetService(std::make_shared<AudioMaster>());
    if (!StartRendering(engine, RenderMode::Window)) return false;
    if (options.sound) StartAudio(engine, AudioOutput::Device);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) SDL_SensorOpen(i);

    SdlInput input(engine);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    bool fullscreen = options.fullscreen;
    bool running = true;
    bool pausedByFocus = false;
    bool appPaused = false;
    long frames = 0;
    while (running && !engine.quitRequested()) {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window->window, &ww, &wh);
        SDL_GL_GetDrawableSize(window->window, &dw, &dh);
        const float pixelScale = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
        *engine.GetService<UiScreen>() = UiScreen{std::max(dw, 1), std::max(dh, 1)};

        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(window->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            // Focus on a desktop, the background on a phone: the game hears each change once.
            const bool leaving = e.type == SDL_APP_WILLENTERBACKGROUND ||
                                 (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
            const bool returning =
                e.type == SDL_APP_DIDENTERFOREGROUND ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            if ((leaving && !appPaused) || (returning && appPaused)) {
                appPaused = leaving;
                SendApplicationPause(engine, appPaused);
            }
            if (e.type == SDL_WINDOWEVENT) {
                AudioMaster* master = engine.GetService<AudioMaster>();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && master && !master->paused) {
                    master->paused = true;
                    pausedByFocus = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && pausedByFocus) {
                    if (master) master->paused = false;
                    pausedByFocus = false;
                    last = SDL_GetPerformanceCounter();  // the time away is not a frame step
                }
            }
            input.Handle(e, pixelScale, dw, dh);
        }
        input.UpdateTilt();

        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        engine.Frame(dt);
        SDL_GL_SwapWindow(window->window);
        ++frames;

        if (!vsync) {
            // 60 frames a second at most.
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
        const double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
        if ((options.seconds > 0 && elapsed >= options.seconds) ||
            (options.frames > 0 && frames >= options.frames))
            running = false;
    }
    StopAudio(engine);
    StopRendering(engine);  // its GL objects go while the context lives
    return true;
}

}  // namespace hw
