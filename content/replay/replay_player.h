#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/replay/replay_tape.h"

namespace hw {
class Engine;
}

namespace highwire {

// Plays a tape into a freshly set-up game, frame for frame: the events before each frame, then the
// frame with its step, its input put in place at the input stage, and the outside world answering
// from the tape (web, wall clock, reachability). Pose hashes are compared as the frames run.
class ReplayPlayer {
  public:
    ReplayPlayer(hw::Engine& engine, const hw::ReplayTape& tape);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool done() const;
    void PlayFrame();
    /// The events that came after the last frame (once every frame is played).
    void PlayTrailing();
    std::size_t framesPlayed() const { return next_; }
    /// The first frame whose pose hash differs from the tape's, or 0.
    std::int64_t firstDivergence() const { return firstDivergence_; }
    /// What the game asked of the outside world beyond the tape's answers (a sign of divergence).
    const std::vector<std::string>& beyondTape() const { return beyondTape_; }

  private:
    void Deliver(const hw::TapeEvent& e);
    void Note(const std::string& what);

    hw::Engine& engine_;
    const hw::ReplayTape& tape_;
    std::size_t next_ = 0;
    const hw::Input::FrameState* input_ = nullptr;
    std::vector<bool> webUsed_;
    std::size_t clockNext_ = 0, reachableNext_ = 0, syncNext_ = 0;
    std::int64_t firstDivergence_ = 0;
    std::vector<std::string> beyondTape_;
    int inputSystem_ = 0, syncSystem_ = 0;
};

}  // namespace highwire
