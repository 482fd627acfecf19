#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/replay/replay_tape.h"

namespace hw {
class Engine;
}

namespace highwire {

// Records a run as it is played: each frame's step, screen and input, the pointer events, pause
// changes and protocol requests between frames, and every answer of the outside world (web, wall
// clock, reachability). Attach it right after the game's set-up, before the first scene.
class ReplayRecorder {
  public:
    ReplayRecorder(hw::Engine& engine, nlohmann::json header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    std::size_t frameCount() const { return tape_.frames.size(); }
    /// Saves the tape so far to `path` every `frames` frames, without a result: a run that never
    /// ends (a crash, a kill) still leaves a tape of all but its last moments.
    void SaveAlong(std::string path, int frames);
    /// Stops listening and writes the tape with the run's result to `path` (atomically).
    bool Finish(const std::string& path, nlohmann::json result, std::string* error);

  private:
    void Detach();
    bool FromOutside() const;
    std::int64_t frame() const;

    hw::Engine& engine_;
    hw::ReplayTape tape_;
    std::vector<hw::TapeEvent> pending_;  // since the last input stage
    std::uint64_t startFrame_ = 0;
    int inputSystem_ = 0, syncSystem_ = 0;
    bool attached_ = true;
    std::string savePath_;
    int saveEvery_ = 0;
};

/// Protocol requests a replay must not run again: they run frames (those are on the tape), write
/// files, or only read.
bool ReplaySkipsCommand(const std::string& cmd);

/// Frames between two pose hashes on a tape.
constexpr int ReplaySyncInterval = 30;

}  // namespace highwire
