#pragma once
#include <memory>
#include <string>

#include "content/replay/run_setup.h"

namespace hw {
class Engine;
}

namespace highwire {

class FinishWatch;
class ReplayRecorder;

// A run being recorded to a file: start it after the game's set-up and before the first scene,
// finish it when the run ends.
class RunRecording {
  public:
    RunRecording(hw::Engine& engine, std::string path, const RunSetup& setup);
    ~RunRecording();
    /// Writes the tape with the run's result; false with `error` set when it cannot be written.
    bool Finish(std::string* error);
    const std::string& path() const { return path_; }

  private:
    hw::Engine& engine_;
    std::string path_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<FinishWatch> finish_;
};

/// Plays a recording headless in a game of its own (a fresh data folder, removed afterwards) and
/// prints one JSON line: both results and whether they are identical. Returns the exit code: 0
/// identical, 1 different or the game could not start, 2 the file is refused.
int PlayReplay(const std::string& path, const std::string& contentDir, const std::string& gameVersion);

}  // namespace highwire
