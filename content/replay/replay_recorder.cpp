/*
 * Listens to a running engine and gathers what it hears into one tape. Events that arrive between
 * frames wait in pending_ until the input stage moves them into the new frame's entry; the render
 * stage then adds pose hashes and saves partial tapes, while clock, reachability and web answers
 * go straight onto the tape. Finish detaches the listeners before it turns the leftover events
 * into the trailing ones and writes the file.
 */
#include "content/replay/replay_recorder.h"

#include <array>
#include <memory>
#include <string_view>

#include "engine/application_pause.h"
#include "engine/automation.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/wall_clock.h"
#include "platform/web/web_client.h"

namespace highwire {

// Names must match exactly, and a name not listed here is recorded. A new request that runs frames
// itself has to be added, or a replay would run those frames twice: once from the tape and once
// through the request.
bool ReplaySkipsCommand(const std::string& cmd) {
    static constexpr std::array<std::string_view, 16> Skipped = {
        "frames", "seconds", "screenshot", "webwait", "scene",  "state", "find",   "inspect",
        "pref",   "time",    "timescale",  "opened",  "events", "log",   "record", "notifications"};
    for (std::string_view s : Skipped)
        if (cmd == s) return true;
    return false;
}

ReplayRecorder::ReplayRecorder(hw::Engine& engine, nlohmann::json header)
    : engine_(engine), startFrame_(engine.time.frameCount) {
    tape_.header = std::move(header);
    // Runs after the input stage of the game's own input, so it sees what the frame sees.
    inputSystem_ = engine_.AddSystem(hw::Stage::Input, [this](float) {
        hw::TapeFrame f;
        // The player hands this value back to Engine::Frame as the step, so it is the delta before
        // time scaling.
        f.step = engine_.time.unscaledDeltaTime;
        if (const auto* screen = engine_.GetService<hw::UiScreen>())
            f.screenWidth = screen->width, f.screenHeight = screen->height;
        f.events = std::move(pending_);
        // A moved-from vector is valid but its contents are unspecified; clearing makes sure the
        // next frame starts with no events.
        pending_.clear();
        if (const auto* input = engine_.GetService<hw::Input>()) f.input = input->State();
        tape_.frames.push_back(std::move(f));
    });
    syncSystem_ = engine_.AddSystem(hw::Stage::Render, [this](float) {
        // With an interval of 30, hashes land on frames 30, 60, 90 and so on, the numbers the
        // player compares with its own count.
        if (frame() % ReplaySyncInterval == 0) tape_.syncs.push_back({frame(), hw::PhysicsPoseHash(engine_)});
        // Zero means no saving along the way, and testing it first also keeps the remainder from
        // dividing by zero. A failed save is only logged and the recording goes on.
        if (saveEvery_ > 0 && frame() % saveEvery_ == 0) {
            std::string why;
            if (!hw::WriteTapeFile(savePath_, tape_, &why, false))
                hw::LogWarning("the recording " + savePath_ + " could not be saved along the way: " + why);
        }
    });
    if (auto* events = engine_.GetService<hw::EventSystem>())
        events->observer = [this](hw::EventSystem::PointerPhase phase, int id, glm::vec2 at) {
            if (!FromOutside()) return;
            hw::TapeEvent e;
            e.kind = hw::TapeEvent::Kind::Pointer;
            e.phase = phase;
            e.pointerId = id;
            e.at = at;
            pending_.push_back(e);
        };
    engine_.SetService(
        std::make_shared<hw::ApplicationPauseObserver>(hw::ApplicationPauseObserver{[this](bool p) {
            if (!FromOutside()) return;
            hw::TapeEvent e;
            e.kind = hw::TapeEvent::Kind::Pause;
            e.paused = p;
            pending_.push_back(e);
        }}));
    if (auto* automation = engine_.GetService<hw::Automation>())
        automation->observer = [this](const nlohmann::json& request) {
            // Only inFrame is asked here, not FromOutside, because the request being heard is
            // automation's own. One without a "cmd" yields an empty name, which is not in the
            // skipped list, so it is recorded.
            if (engine_.inFrame() || ReplaySkipsCommand(request.value("cmd", std::string()))) return;
            hw::TapeEvent e;
            e.kind = hw::TapeEvent::Kind::Command;
            e.command = hw::DumpJson(request);
            pending_.push_back(std::move(e));
        };
    // Clock readings, like the reachability answers below, are stored without a frame number, so a
    // replay must ask for them in the same order.
    if (auto* clock = engine_.GetService<hw::WallClock>())
        clock->observer = [this](const hw::WallClock::Reading& r) { tape_.clock.push_back(r); };
    if (auto* device = engine_.GetService<hw::Device>())
        device->reachableObserver = [this](bool reachable) { tape_.reachable.push_back(reachable); };
    if (auto* web = hw::WebClient::Of(engine_))
        web->observer = [this](const std::string& url, const hw::WebResponse& r) {
            // Web answers do carry their frame, since the player looks them up by frame and
            // address together.
            tape_.web.push_back({frame(), url, r.status, r.body, r.error});
        };
}

ReplayRecorder::~ReplayRecorder() {
    Detach();
}

// Pointer events and pauses that a protocol request or a frame causes come again when the replay
// runs that request or frame; only those from outside go on the tape.
bool ReplayRecorder::FromOutside() const {
    const auto* automation = engine_.GetService<hw::Automation>();
    return !engine_.inFrame() && !(automation && automation->handling());
}

// Counts from the recorder's construction, not the engine's start: attached at frame count 5, it
// gives 30 when the engine reaches 35.
std::int64_t ReplayRecorder::frame() const {
    return static_cast<std::int64_t>(engine_.time.frameCount - startFrame_);
}

void ReplayRecorder::Detach() {
    // Runs from Finish and again from the destructor. The second call must do nothing, or it would
    // clear observers that someone else has set in between.
    if (!attached_) return;
    attached_ = false;
    engine_.RemoveSystem(inputSystem_);
    engine_.RemoveSystem(syncSystem_);
    if (auto* events = engine_.GetService<hw::EventSystem>()) events->observer = nullptr;
    // The observer service stays registered; only its callback is emptied, because that captures
    // this.
    if (auto* observer = engine_.GetService<hw::ApplicationPauseObserver>()) observer->heard = nullptr;
    if (auto* automation = engine_.GetService<hw::Automation>()) automation->observer = nullptr;
    if (auto* clock = engine_.GetService<hw::WallClock>()) clock->observer = nullptr;
    if (auto* device = engine_.GetService<hw::Device>()) device->reachableObserver = nullptr;
    if (auto* web = hw::WebClient::Of(engine_)) web->observer = nullptr;
}

void ReplayRecorder::SaveAlong(std::string path, int frames) {
    savePath_ = std::move(path);
    saveEvery_ = frames;
}

bool ReplayRecorder::Finish(const std::string& path, nlohmann::json result, std::string* error) {
    // Comes first so that no listener can add to the tape or to pending_ while they are being
    // closed.
    Detach();
    tape_.trailing = std::move(pending_);
    pending_.clear();
    tape_.result = std::move(result);
    return hw::WriteTapeFile(path, tape_, error);
}

}  // namespace highwire
