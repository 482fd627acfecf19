/*
 * Replays a tape by standing between the engine and its sources of input. The constructor hooks
 * two systems and the web, clock and reachability sources; PlayFrame then delivers a frame's
 * events, exposes its input through input_ and runs the engine for one step, during which the
 * hooks answer from the tape. They share next_, which is raised before the engine runs, so inside
 * a frame it holds that frame's number counted from 1. The tape is held by reference and must
 * outlive the player.
 */
#include "content/replay/replay_player.h"

#include <algorithm>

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

ReplayPlayer::ReplayPlayer(hw::Engine& engine, const hw::ReplayTape& tape)
    : engine_(engine), tape_(tape), webUsed_(tape.web.size(), false) {
    // Runs after the game's own input stage and puts the recorded input in its place.
    inputSystem_ = engine_.AddSystem(hw::Stage::Input, [this](float) {
        // input_ is set only while PlayFrame runs the engine; at other times the game's own input
        // is left alone.
        if (auto* input = engine_.GetService<hw::Input>(); input && input_) input->Restore(*input_);
    });
    syncSystem_ = engine_.AddSystem(hw::Stage::Render, [this](float) {
        const auto frame = static_cast<std::int64_t>(next_);
        while (syncNext_ < tape_.syncs.size() && tape_.syncs[syncNext_].frame < frame) ++syncNext_;
        // The next hash may belong to a later frame and then has to wait: with hashes at 30 and
        // 60, frames 1 to 29 return here with syncNext_ still at 0.
        if (syncNext_ >= tape_.syncs.size() || tape_.syncs[syncNext_].frame != frame) return;
        // Only the first mismatch is kept. Zero can mean "none" because frames count from 1.
        if (firstDivergence_ == 0 && tape_.syncs[syncNext_].hash != hw::PhysicsPoseHash(engine_))
            firstDivergence_ = frame;
        ++syncNext_;
    });
    if (auto* web = hw::WebClient::Of(engine_))
        web->SetAnswerSource([this](const std::string& url) -> std::optional<hw::WebResponse> {
            const auto frame = static_cast<std::int64_t>(next_);
            for (std::size_t i = 0; i < tape_.web.size(); ++i) {
                const hw::TapeWebAnswer& a = tape_.web[i];
                // Relies on the answers being in frame order, as the recorder appends them. In
                // frame 12 an answer marked 20 ends the search, so it is not handed out early.
                if (a.frame > frame) break;
                // An answer serves once, so two requests for the same address in one frame get
                // their recorded answers in tape order.
                if (webUsed_[i] || a.frame != frame || a.url != url) continue;
                webUsed_[i] = true;
                return hw::WebResponse{a.status, a.body, a.error};
            }
            return std::nullopt;
        });
    if (auto* clock = engine_.GetService<hw::WallClock>())
        clock->source = [this]() -> std::optional<hw::WallClock::Reading> {
            // Readings carry no frame number and are matched purely by order: one extra request
            // shifts every reading after it.
            if (clockNext_ < tape_.clock.size()) return tape_.clock[clockNext_++];
            Note("a wall clock reading");
            // Past the tape the clock stands at its last reading rather than jumping to today.
            if (!tape_.clock.empty()) return tape_.clock.back();
            return std::nullopt;
        };
    if (auto* device = engine_.GetService<hw::Device>())
        device->reachableSource = [this]() -> std::optional<bool> {
            if (reachableNext_ < tape_.reachable.size()) return tape_.reachable[reachableNext_++];
            Note("a reachability check");
            return false;
        };
}

// Every hook captures this, so all of them have to be gone before the members they read are
// destroyed.
ReplayPlayer::~ReplayPlayer() {
    engine_.RemoveSystem(inputSystem_);
    engine_.RemoveSystem(syncSystem_);
    if (auto* web = hw::WebClient::Of(engine_)) web->SetAnswerSource(nullptr);
    if (auto* clock = engine_.GetService<hw::WallClock>()) clock->source = nullptr;
    if (auto* device = engine_.GetService<hw::Device>()) device->reachableSource = nullptr;
}

bool ReplayPlayer::done() const {
    return next_ >= tape_.frames.size() || engine_.quitRequested();
}

void ReplayPlayer::Note(const std::string& what) {
    // Each kind of request is listed and logged once, even if the game repeats it every frame.
    if (std::find(beyondTape_.begin(), beyondTape_.end(), what) == beyondTape_.end()) {
        beyondTape_.push_back(what);
        hw::LogWarning("replay: the game asked for " + what + " the recording does not hold");
    }
}

void ReplayPlayer::Deliver(const hw::TapeEvent& e) {
    switch (e.kind) {
        case hw::TapeEvent::Kind::Pointer: {
            auto* events = engine_.GetService<hw::EventSystem>();
            if (!events) return;
            if (e.phase == hw::EventSystem::PointerPhase::Down)
                events->PointerDown(e.pointerId, e.at);
            else if (e.phase == hw::EventSystem::PointerPhase::Move)
                events->PointerMove(e.pointerId, e.at);
            else
                events->PointerUp(e.pointerId, e.at);
            return;
        }
        case hw::TapeEvent::Kind::Command: {
            auto* automation = engine_.GetService<hw::Automation>();
            if (!automation) return;
            std::string error;
            // A command above 1,048,576 bytes or nested deeper than 32 levels does not parse and
            // is passed over.
            const auto request =
                hw::ParseJson(e.command, hw::JsonLimits{.maxBytes = 1u << 20, .maxDepth = 32}, &error);
            if (request) automation->Handle(*request);
            return;
        }
        case hw::TapeEvent::Kind::Pause:
            hw::SendApplicationPause(engine_, e.paused);
            return;
    }
}

void ReplayPlayer::PlayTrailing() {
    // When a quit stopped the replay before the last frame, the trailing events do not apply.
    if (next_ < tape_.frames.size()) return;
    for (const hw::TapeEvent& e : tape_.trailing) {
        if (engine_.quitRequested()) return;
        Deliver(e);
    }
}

void ReplayPlayer::PlayFrame() {
    if (done()) return;
    const hw::TapeFrame& f = tape_.frames[next_];
    if (auto* screen = engine_.GetService<hw::UiScreen>())
        *screen = hw::UiScreen{f.screenWidth, f.screenHeight};
    for (const hw::TapeEvent& e : f.events) {
        // An event can ask to quit. The frame then does not run, and next_ stays put so that it is
        // not counted as played.
        if (engine_.quitRequested()) return;
        Deliver(e);
    }
    input_ = &f.input;
    // Must come before Frame: the hooks compare next_ with tape numbers that start at 1, so frame
    // index 29 has to read as 30.
    ++next_;
    engine_.Frame(f.step);
    input_ = nullptr;
}

}  // namespace highwire
