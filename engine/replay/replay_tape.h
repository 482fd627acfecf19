#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/ui/event_system.h"
#include "engine/wall_clock.h"

namespace hw {

class Engine;

// Something that reached the game between two frames, in the order it came.
struct TapeEvent {
    enum class Kind : std::uint8_t { Pointer = 0, Command = 1, Pause = 2 };
    Kind kind = Kind::Pointer;
    EventSystem::PointerPhase phase = EventSystem::PointerPhase::Down;
    int pointerId = 0;
    glm::vec2 at{0.0f};
    std::string command;  // a protocol request, as JSON text
    bool paused = false;
    bool operator==(const TapeEvent&) const = default;
};

// One frame: its unscaled step, the screen, the events before it and the input its input stage saw.
struct TapeFrame {
    float step = 1.0f / 60.0f;
    int screenWidth = 1280, screenHeight = 720;
    std::vector<TapeEvent> events;
    Input::FrameState input;
    bool operator==(const TapeFrame&) const = default;
};

// A web answer as it was handed to the game at the Services stage of a frame (frames count from 1).
struct TapeWebAnswer {
    std::int64_t frame = 0;
    std::string url;
    long status = 0;
    std::string body;
    std::string error;
    bool operator==(const TapeWebAnswer&) const = default;
};

// A hash of every physics body's pose after a frame: where a replay first parts from its recording.
struct TapeSync {
    std::int64_t frame = 0;
    std::uint32_t hash = 0;
    bool operator==(const TapeSync&) const = default;
};

// Everything a run needs to be played again: the game's own header (seed, settings, saved state),
// the frames, and the answers of the outside world (web, wall clock, reachability) in the order
// the game took them; then the result the run reached. The file format is in docs/replays.md.
struct ReplayTape {
    static constexpr std::uint32_t Version = 1;
    nlohmann::json header = nlohmann::json::object();
    std::vector<TapeFrame> frames;
    std::vector<TapeEvent> trailing;  // after the last frame
    std::vector<TapeWebAnswer> web;
    std::vector<WallClock::Reading> clock;
    std::vector<bool> reachable;
    std::vector<TapeSync> syncs;
    /// Empty while the run goes on: a tape saved along the way (a run that never ended) has none.
    nlohmann::json result = nlohmann::json::object();
};

/// The file's bytes: magic, version, sizes, CRC-32 and the compressed body.
std::vector<unsigned char> EncodeTape(const ReplayTape& tape);
/// A body (the part after the prefix, unpacked) wrapped as a file: for tools and fuzzing.
std::vector<unsigned char> PackTapeBody(const std::vector<unsigned char>& body);
/// Refuses anything that is not a whole, undamaged tape of this version, with `error` saying why.
std::optional<ReplayTape> DecodeTape(const std::vector<unsigned char>& bytes, std::string* error);

/// Writes beside `path` under a fresh name and renames it into place; `durable` as for
/// WriteFileAtomically (a save along the way of a run need not wait for the disk).
bool WriteTapeFile(const std::string& path, const ReplayTape& tape, std::string* error, bool durable = true);
std::optional<ReplayTape> ReadTapeFile(const std::string& path, std::string* error);

/// CRC-32 of every physics body's world position and rotation, in tree order.
std::uint32_t PhysicsPoseHash(const Engine& engine);

}  // namespace hw
