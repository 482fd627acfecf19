/*
 * Chooses how a run goes and carries it through: arguments first, then the display, the engine,
 * the game's set-up and the first scene. After that a run is a window loop, the headless demo,
 * protocol lines or a bounded number of frames, and the last two can follow one another. A
 * recording is created before the first scene loads and closed by the finish lambda. Exit code 2
 * means bad arguments, 1 a failure later on.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_demo.h"
#include "app/protocol_lines.h"
#include "content/game_setup.h"
#include "content/replay/replay_run.h"
#include "engine/application_quit.h"
#include "engine/automation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/render_commands.h"
#include "engine/render/render_system.h"
#include "engine/window/game_window.h"
#include "engine/window/video_subsystem.h"
#include "engine/window/window_loop.h"
#include "highwire_version.h"
#include "race/autopilot.h"

namespace {

// Answers protocol lines until the input ends or the game quits; a window, when there is one, keeps
// answering its own events while the next line is awaited.
void RunProtocol(hw::Engine& engine, int fd, hw::GameWindow* window) {
    auto* automation = engine.GetService<hw::Automation>();
    highwire::ProtocolLines lines(fd);
    std::string line;
    auto idle = [window] {
        if (window) window->Idle(0);
    };
    // The quit and window tests come first, so no further line is taken from the input once either
    // holds.
    while (!engine.quitRequested() && !(window && window->closed()) && lines.Next(line, idle)) {
        // Blank lines get no answer; the "\r" covers input with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // endl flushes, so a client that waits for each answer before sending its next request is
        // not left hanging.
        std::cout << automation->HandleLine(line) << std::endl;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = highwire::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!cl) {
        std::fprintf(stderr, "highwire: %s\n%s", error.c_str(), highwire::UsageText());
        return 2;
    }
    if (cl->help) {
        std::fputs(highwire::UsageText(), stdout);
        std::fputs(highwire::ControlsText(), stdout);
        return 0;
    }
    if (cl->version) {
        // The revision text may be empty, and then the space before it is dropped too.
        std::printf("highwire %s%s%s\n", HIGHWIRE_VERSION, *HIGHWIRE_REVISION ? " " : "", HIGHWIRE_REVISION);
        return 0;
    }
    // Handled before the display test and the engine below, so playing back depends on neither.
    if (!cl->replay.empty()) return highwire::PlayReplay(cl->replay, cl->contentDir, HIGHWIRE_VERSION);
    bool demo = false;
    // Overwriting the option makes all later tests see the mode really used. A given script still
    // runs; only without one does the demo take over.
    if (!cl->headless && !hw::DisplayAvailable()) {
        cl->headless = true;
        if (cl->script.empty()) {
            hw::LogWarning("no display found: running the headless autopilot demo instead");
            cl->autopilot = true;
            demo = true;
        } else {
            hw::LogWarning("no display found: running the script headless");
        }
    }

    // Taken before the game starts its threads (web requests, sounds, sprites); see VideoSubsystem.
    std::optional<hw::VideoSubsystem> video;
    // Declared ahead of the engine, so it is destroyed after it.
    if (!cl->headless) video.emplace();

    hw::EngineConfig config;
    config.headless = cl->headless;
    // Without --seed one is drawn here and kept in the config, from which the recording copies it.
    config.seed = cl->seed ? *cl->seed : std::random_device{}();
    hw::Engine engine(config);

    highwire::GameOptions options;
    options.dataDir = cl->dataDir;
    options.contentDir = cl->contentDir;
    options.device = cl->device;
    options.headless = cl->headless;
    options.settingOverrides = cl->settings;
    if (!highwire::SetUpGame(engine, options, &error)) {
        std::fprintf(stderr, "highwire: %s\n", error.c_str());
        return 1;
    }

    hw::RegisterRenderCommands(*engine.GetService<hw::Automation>(), engine);

    if (cl->autopilot) highwire::AutopilotSwitch::Of(engine).SetOn(true);

    const std::string first = cl->scene.empty() ? "Splash" : cl->scene;
    // Asked after the set-up but before loading, and answered with 2, since a wrong name is a bad
    // argument.
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "highwire: no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    std::optional<highwire::RunRecording> recording;
    if (!cl->record.empty()) {
        // Holds the values in effect rather than those typed: the drawn seed, and headless also
        // when no display was found.
        highwire::RunSetup setup;
        setup.version = HIGHWIRE_VERSION;
        setup.seed = config.seed;
        setup.headlessStep = config.headlessStep;
        setup.headless = cl->headless;
        setup.device = cl->device;
        setup.firstScene = first;
        setup.autopilot = cl->autopilot;
        setup.settings = cl->settings;
        recording.emplace(engine, cl->record, setup);
    }
    // Every way a run ends writes its recording; a recording that cannot be written fails the run.
    auto finish = [&](int code) {
        std::string why;
        if (recording && !recording->Finish(&why)) {
            std::fprintf(stderr, "highwire: the recording \"%s\" could not be written: %s\n",
                         recording->path().c_str(), why.c_str());
            // An earlier failure keeps its own code; only a success is turned into 1.
            return code == 0 ? 1 : code;
        }
        return code;
    };
    engine.LoadSceneNow(first);

    // Tests presence, so "--frames 0" counts as bounded and, in a headless run, draws no frame and
    // reads no standard input.
    const bool bounded = cl->seconds || cl->frames;
    std::unique_ptr<hw::GameWindow> window;
    if (!cl->headless && cl->script.empty()) {
        hw::WindowOptions options;
        options.seconds = cl->seconds.value_or(0);
        options.frames = cl->frames.value_or(0);
        if (!hw::RunWindowLoop(engine, options)) {
            std::fprintf(stderr, "highwire: the window could not be opened (see the log above)\n");
            return 1;
        }
        // The recording is closed before the quit is sent, so what the game does on quitting comes
        // after it.
        const int code = finish(0);
        hw::SendApplicationQuit(engine);
        return code;
    }
    if (!cl->headless) {
        // Driven by the protocol: frames on the fixed step as fast as they draw, each one shown.
        hw::WindowOptions options;
        options.vsync = false;
        // Held outside this block so that the window stays open through the protocol and the
        // bounded frames.
        window = hw::GameWindow::Open(engine, options);
        if (!window) {
            std::fprintf(stderr, "highwire: the window could not be opened (see the log above)\n");
            return 1;
        }
    }
    if (demo) return finish(highwire::RunHeadlessDemo(engine, cl->seconds.value_or(240.0)));

    if (!cl->script.empty() && cl->script != "-") {
        const int fd = ::open(cl->script.c_str(), O_RDONLY | O_CLOEXEC);
        // The parser lets a missing script through, so this is where it is reported.
        if (fd < 0) {
            std::fprintf(stderr, "highwire: cannot read the script \"%s\"\n", cl->script.c_str());
            return finish(1);
        }
        RunProtocol(engine, fd, window.get());
        ::close(fd);
    } else if (!cl->script.empty() || !bounded) {
        RunProtocol(engine, STDIN_FILENO, window.get());
    }
    if (bounded) {
        // Both bounds add up: frames run first, then the seconds count from the clock at that
        // point. With "--frames 60 --seconds 2" at 1/60 s a frame that is 60 + 120 = 180 frames.
        const long frames = cl->frames ? *cl->frames : 0;
        for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.Frame();
        if (cl->seconds) {
            // Summed steps can end a hair below the exact time; the small margin keeps that from
            // adding one more frame.
            const double end = engine.time.unscaledTime + *cl->seconds - 1e-9;
            while (engine.time.unscaledTime < end && !engine.quitRequested()) engine.Frame();
        }
        hw::LogInfo("ran " + std::to_string(engine.time.frameCount) + " frames; scene \"" +
                    engine.activeSceneName() + "\"");
    }
    // A failed screenshot becomes the exit code but still lets the recording be written.
    const bool shotFailed = !cl->screenshot.empty() && !hw::SaveScreenshot(engine, cl->screenshot);
    const int code = finish(shotFailed ? 1 : 0);
    hw::SendApplicationQuit(engine);
    return code;
}
