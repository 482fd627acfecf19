/*
 * Holds the two ends of a replayable run. RunRecording pairs a recorder with a finish watch and
 * writes the tape with the run's result. PlayReplay rebuilds the game from the tape's header in a
 * headless engine, plays the frames and compares. Both sides get their result from the same
 * RunResult function, so a plain JSON comparison, together with the pose hashes, decides whether
 * the runs match.
 */
#include "content/replay/replay_run.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "content/game_setup.h"
#include "content/replay/replay_player.h"
#include "content/replay/replay_recorder.h"
#include "content/replay/run_result.h"
#include "engine/application_quit.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "race/autopilot.h"

namespace highwire {

namespace {
// Ten seconds of frames at 60 a second: what a run that dies loses at most.
constexpr int SaveAlongFrames = 600;
}  // namespace

RunRecording::RunRecording(hw::Engine& engine, std::string path, const RunSetup& setup)
    : engine_(engine),
      path_(std::move(path)),
      recorder_(std::make_unique<ReplayRecorder>(engine, RecordingHeader(engine, setup))),
      finish_(std::make_unique<FinishWatch>(engine)) {
    // The parameter has been moved from by now, so the member is read. Partial tapes go to the
    // same path that Finish writes to, the first after 600 frames.
    recorder_->SaveAlong(path_, SaveAlongFrames);
}

// Defined here because the header only declares the recorder and the finish watch, and unique_ptr
// needs the complete types to delete them.
RunRecording::~RunRecording() = default;

bool RunRecording::Finish(std::string* error) {
    // Both helpers are released after the first call, whether or not the write succeeded, so a
    // later call returns true and writes nothing.
    if (!recorder_) return true;
    const std::size_t frames = recorder_->frameCount();
    // The result is an argument, so it is taken from the live game before the recorder detaches
    // and writes.
    const bool written = recorder_->Finish(path_, RunResult(engine_, *finish_, frames), error);
    if (written) hw::LogInfo("recorded " + std::to_string(frames) + " frames to " + path_);
    recorder_.reset();
    finish_.reset();
    return written;
}

namespace {

// The replay's own data folder: the player's saved game is never touched by a replay.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "highwire-replay-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself and creates the folder. On
        // failure path_ stays empty, which the caller tests and the destructor respects.
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

int PlayReplay(const std::string& path, const std::string& contentDir, const std::string& gameVersion) {
    std::string error;
    const std::optional<hw::ReplayTape> tape = hw::ReadTapeFile(path, &error);
    std::optional<RunSetup> setup;
    if (tape) setup = SetupOfHeader(tape->header, &error);
    // A bad file and a bad header share this exit; error holds the message of whichever step
    // failed.
    if (!tape || !setup) {
        std::fprintf(stderr, "highwire: the replay \"%s\" is refused: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    // Declared before the engine, so it is destroyed after it: the folder is removed only once the
    // engine that uses it is gone.
    ScratchFolder folder;
    if (folder.path().empty()) {
        std::fprintf(stderr, "highwire: no temporary folder for the replay\n");
        return 1;
    }
    hw::EngineConfig config;
    config.headless = true;
    config.seed = setup->seed;
    config.headlessStep = setup->headlessStep;
    hw::Engine engine(config);
    GameOptions options;
    options.dataDir = folder.path();
    options.contentDir = contentDir;
    options.device = setup->device;
    options.headless = true;
    options.settingOverrides = setup->settings;
    if (!SetUpGame(engine, options, &error)) {
        std::fprintf(stderr, "highwire: %s\n", error.c_str());
        return 1;
    }
    if (!engine.HasScene(setup->firstScene)) {
        std::fprintf(stderr,
                     "highwire: the replay \"%s\" is refused: it starts in the unknown scene \"%s\"\n",
                     path.c_str(), hw::PrintableText(setup->firstScene).c_str());
        // An unknown first scene counts as a refused file, hence 2, while a failed set-up above
        // returns 1.
        return 2;
    }
    if (setup->version != gameVersion)
        hw::LogWarning("replay: recorded by version " + hw::PrintableText(setup->version) + ", played by " +
                       gameVersion + "; it may part from its recording");
    // Has to happen between set-up and loading the first scene, so that the scene starts from the
    // recorded saved state.
    RestoreSavedState(engine, tape->header);
    if (setup->autopilot) AutopilotSwitch::Of(engine).SetOn(true);

    nlohmann::json replayed;
    std::int64_t divergence = 0;
    std::vector<std::string> beyond;
    {
        // This block ends before the quit message goes out, so the player's hooks are removed by
        // then; the results are copied out while both objects still live.
        FinishWatch finish(engine);
        ReplayPlayer player(engine, *tape);
        // The player is already attached, so what the scene asks of the clock or the network while
        // loading is answered from the tape too.
        engine.LoadSceneNow(setup->firstScene);
        while (!player.done()) player.PlayFrame();
        player.PlayTrailing();
        replayed = RunResult(engine, finish, player.framesPlayed());
        divergence = player.firstDivergence();
        beyond = player.beyondTape();
    }
    hw::SendApplicationQuit(engine);
    // A tape saved along the way holds no result: it was cut off (a crash, a kill) and only replays.
    const bool unfinished = tape->result.empty();
    // Equal results are not enough: a run that ends the same but had a pose mismatch at frame 90
    // still counts as different. Requests beyond the tape are printed but do not enter the
    // verdict.
    const bool identical = !unfinished && replayed == tape->result && divergence == 0;
    nlohmann::json line = {{"replay", path},
                           {"identical", unfinished ? nlohmann::json() : nlohmann::json(identical)},
                           {"unfinished", unfinished},
                           {"frames", tape->frames.size()},
                           {"firstDivergence", divergence ? nlohmann::json(divergence) : nlohmann::json()},
                           {"beyondTape", beyond},
                           {"recorded", tape->result},
                           {"replayed", replayed}};
    std::cout << hw::DumpJson(line) << std::endl;
    if (unfinished) {
        std::fprintf(
            stderr,
            "highwire: the recording ends without a result (its run was cut off); played %zu frames%s\n",
            tape->frames.size(),
            divergence ? (", parting from it at frame " + std::to_string(divergence)).c_str() : "");
        // Without a recorded result, the pose hashes alone decide the exit code.
        return divergence ? 1 : 0;
    }
    if (!identical)
        std::fprintf(stderr, "highwire: the replay parts from its recording%s\n",
                     divergence ? (" at frame " + std::to_string(divergence)).c_str() : "");
    return identical ? 0 : 1;
}

}  // namespace highwire
