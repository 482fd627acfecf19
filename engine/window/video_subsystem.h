#pragma once

namespace hw {

// SDL's video, game controller and sensor subsystems, held while this lives (SDL counts the holders,
// so a window opened meanwhile shares them). Starting video can fork: with no session bus named,
// libdbus starts a child to launch one, and a child forked while another thread holds an allocator
// lock hangs before it runs anything. A program that will open a window takes one of these before it
// starts a thread of its own.
class VideoSubsystem {
  public:
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

    /// False when SDL could not start them (SDL_GetError() says why).
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

}  // namespace hw
