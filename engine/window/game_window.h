#pragma once
#include <memory>

#include "engine/window/window_loop.h"

namespace hw {

class Engine;
struct GameWindowParts;

// The game's window, its GL context, the renderer and the sound, hooked into the engine's frame while
// it is open: every Engine::Frame() reads the window's events first (Stage::Events) and shows the
// drawn frame last (Stage::Present), whoever runs it: the real-clock loop or the automation protocol.
class GameWindow {
  public:
    /// Opens the window with a GL 3.3 core context (GLES 3.0 where that is all there is) and starts
    /// the renderer and, when asked, the sound. nullptr, with a logged reason, when it cannot.
    static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// True once the player has closed the window.
    bool closed() const;
    /// Whether swaps wait for the display's refresh.
    bool vsync() const;
    /// Between frames (while the protocol waits for a request): answers the window's events for up
    /// to `milliseconds`, so the window stays responsive; input is kept for the next frame.
    void Idle(int milliseconds);
    /// Reads the window's events for the coming frame now (a real-clock loop does, before it reads
    /// the clock); the frame then does not read them again.
    void PumpEvents();
    /// True once after the window got its focus back from a pause it caused (time away is no step).
    bool TakeReturned();

  private:
    GameWindow(Engine& engine, std::unique_ptr<GameWindowParts> parts);
    void HandleEvents();
    void Present();

    Engine& engine_;
    std::unique_ptr<GameWindowParts> parts_;
};

}  // namespace hw
