#include "engine/window/game_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/application_pause.h"
#include "engine/audio/audio_system.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/window/sdl_input.h"
#include "engine/window/video_subsystem.h"

namespace hw {

// The SDL window and context, closed in the right order whatever way the window goes.
struct GameWindowParts {
    std::unique_ptr<VideoSubsystem> video;  // first: it goes last
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<SdlInput> input;
    int eventsSystem = 0, presentSystem = 0;
    bool fullscreen = false;
    bool vsync = false;
    bool closed = false;
    bool pausedByFocus = false;
    bool appPaused = false;
    bool returned = false;     // focus came back since the last TakeReturned()
    bool pumpedAhead = false;  // PumpEvents() ran since the last frame began
    bool started = false;      // renderer and sound started: stopped before the context goes
    bool sound = false;

    ~GameWindowParts() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

bool CreateContext(GameWindowParts& w, const WindowOptions& options) {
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

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options) {
    // Touches arrive as fingers; SDL's copies of them as mouse clicks would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto parts = std::make_unique<GameWindowParts>();
    // Before the sprite thread below: starting video can fork (see VideoSubsystem).
    parts->video = std::make_unique<VideoSubsystem>();
    if (!parts->video->ok()) {
        LogError(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (const std::string why = UnreachableDisplay(); !why.empty()) {
        LogError("Cannot open a window: " + why + "; use --headless to run without one");
        return nullptr;
    }
    // The UI's sprites are drawn meanwhile: the GL driver takes longer to load than they take to draw.
    SpriteLibrary::Of(engine).DrawAhead();
    if (!CreateContext(*parts, options)) {
        LogError(std::string("Cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: ") + SDL_GetError());
        return nullptr;
    }
    LogInfo(std::string("Window with ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    parts->vsync = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
    parts->fullscreen = options.fullscreen;
    if (!engine.GetService<UiScreen>()) engine.SetService(std::make_shared<UiScreen>());
    if (!engine.GetService<AudioMaster>()) engine.SetService(std::make_shared<AudioMaster>());
    if (!StartRendering(engine, RenderMode::Window)) return nullptr;
    parts->started = true;
    parts->sound = options.sound;
    if (options.sound) StartAudio(engine, AudioOutput::Device);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) SDL_SensorOpen(i);
    parts->input = std::make_unique<SdlInput>(engine);

    std::unique_ptr<GameWindow> window(new GameWindow(engine, std::move(parts)));
    GameWindow* raw = window.get();
    // A loop that read the events before its frame's clock has them already.
    raw->parts_->eventsSystem = engine.AddSystem(Stage::Events, [raw](float) {
        if (!raw->parts_->pumpedAhead) raw->PumpEvents();
        raw->parts_->pumpedAhead = false;
    });
    raw->parts_->presentSystem = engine.AddSystem(Stage::Present, [raw](float) { raw->Present(); });
    raw->HandleEvents();  // the canvas knows the window's size before the first frame
    return window;
}

GameWindow::GameWindow(Engine& engine, std::unique_ptr<GameWindowParts> parts)
    : engine_(engine), parts_(std::move(parts)) {}

GameWindow::~GameWindow() {
    engine_.RemoveSystem(parts_->eventsSystem);
    engine_.RemoveSystem(parts_->presentSystem);
    parts_->input.reset();
    if (parts_->started) {
        if (parts_->sound) StopAudio(engine_);
        StopRendering(engine_);  // its GL objects go while the context lives
    }
}

bool GameWindow::closed() const {
    return parts_->closed;
}

bool GameWindow::vsync() const {
    return parts_->vsync;
}

void GameWindow::PumpEvents() {
    parts_->pumpedAhead = true;
    HandleEvents();
    parts_->input->UpdateTilt();
}

bool GameWindow::TakeReturned() {
    const bool returned = parts_->returned;
    parts_->returned = false;
    return returned;
}

void GameWindow::HandleEvents() {
    GameWindowParts& w = *parts_;
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w.window, &ww, &wh);
    SDL_GL_GetDrawableSize(w.window, &dw, &dh);
    const float pixelScale = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    *engine_.GetService<UiScreen>() = UiScreen{std::max(dw, 1), std::max(dh, 1)};

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) w.closed = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            w.fullscreen = !w.fullscreen;
            SDL_SetWindowFullscreen(w.window, w.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        // Focus on a desktop, the background on a phone: the game hears each change once.
        const bool leaving = e.type == SDL_APP_WILLENTERBACKGROUND ||
                             (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
        const bool returning = e.type == SDL_APP_DIDENTERFOREGROUND ||
                               (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        if ((leaving && !w.appPaused) || (returning && w.appPaused)) {
            w.appPaused = leaving;
            SendApplicationPause(engine_, w.appPaused);
        }
        if (e.type == SDL_WINDOWEVENT) {
            AudioMaster* master = engine_.GetService<AudioMaster>();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && master && !master->paused) {
                master->paused = true;
                w.pausedByFocus = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && w.pausedByFocus) {
                if (master) master->paused = false;
                w.pausedByFocus = false;
                w.returned = true;
            }
        }
        w.input->Handle(e, pixelScale, dw, dh);
    }
}

void GameWindow::Present() {
    parts_->pumpedAhead = false;
    SDL_GL_SwapWindow(parts_->window);
}

void GameWindow::Idle(int milliseconds) {
    if (SDL_WaitEventTimeout(nullptr, std::max(0, milliseconds))) HandleEvents();
}

}  // namespace hw
