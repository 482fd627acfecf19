/*
 * Drives the engine from SDL's performance counter: a pass pumps events, measures the time since
 * the previous pass and runs one frame with it. Without vsync it then sleeps off what is left of a
 * sixtieth of a second. The bounds are tested after the frame, so the frame that reaches one has
 * run in full.
 */
#include "engine/window/window_loop.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/window/game_window.h"

namespace hw {

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x && *x) || (wayland && *wayland);
}

bool RunWindowLoop(Engine& engine, const WindowOptions& options) {
    auto window = GameWindow::Open(engine, options);
    if (!window) return false;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    long frames = 0;
    while (!engine.quitRequested()) {
        window->PumpEvents();
        // Closing skips the frame but still returns true.
        if (window->closed()) break;
        if (window->TakeReturned()) last = SDL_GetPerformanceCounter();  // the time away is not a frame step
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        engine.Frame(dt);
        ++frames;

        if (!window->vsync()) {
            // 60 frames a second at most.
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            // The cast drops the fraction: 4 ms spent leaves 12.67, so the delay is 12 ms.
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
        const double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
        if ((options.seconds > 0 && elapsed >= options.seconds) ||
            (options.frames > 0 && frames >= options.frames))
            break;
    }
    return true;
}

}  // namespace hw
