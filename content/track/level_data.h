#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace highwire {

class ContentFiles;

// A level as its file describes it: a chain of track pieces laid one after the other from the start,
// each carrying the items placed along it. Lengths are metres, angles degrees, times seconds.
//
// The track runs along +z from the start; x is to the right of the driving direction, y is up.
enum class PieceType {
    Start,     // the grid: player in the middle, opponents beside
    Straight,  // flat or sloped (rise), smoothed at both ends
    Ramp,      // a kicker: flat at its foot, steepest at its lip
    Landing,   // falls away like a flying car's path, then eases out flat (rise below 0)
    Gap,       // open air to jump; rise is the landing's height against the lip
    Curve,     // an arc, rising smoothly by rise; bank tilts the deck into the turn
    Platform,  // a gap bridged by a moving deck that waits aligned for `delay`
    Finish,    // the finish line at its start, then the run-out
};

enum class ItemType {
    Gift,              // a pick-up worth coins at the finish
    Nitro,             // a speed-lines zone
    Checkpoint,        // respawn point with two lane slots
    Press,             // a hydraulic press across the track
    Hammer,            // a pendulum hammer swinging across the track
    Barrier,           // a wall that clears when a car comes and returns 2 s later
    UnFreeze,          // lifts the car's locks
    UnFreezeRotation,  // lifts the car's locks, with a short drag
    NosTutorial,       // the nitro prompt of the guided race
    SlideTutorial,     // the drag prompt of the guided race
};

struct LevelItem {
    ItemType type = ItemType::Gift;
    float at = 0.0f;      // along the piece, from its start
    float x = 0.0f;       // right of the centre line
    float length = 8.0f;  // zones: depth along the track
    float period = 4.0f;  // hazards: one full movement (down and up, or a swing there and back)
    float delay = 4.0f;   // hazards: the pause in the safe pose after each movement
    float height = 1.2f;  // gifts: above the deck
};

struct LevelPiece {
    PieceType type = PieceType::Straight;
    float length = 0.0f;
    float rise = 0.0f;       // height at the end against the start
    float angle = 0.0f;      // curves: the turn, above 0 to the right
    float radius = 0.0f;     // curves: of the centre line
    float bank = 0.0f;       // curves: deck tilt into the turn
    float width = 0.0f;      // 0: the level's width
    float speed = 0.0f;      // a speed limit for drivers on this piece, m/s; 0: none
    glm::vec3 travel{0.0f};  // platforms: the deck's excursion from its aligned pose (x, y, z)
    float period = 0.0f;     // platforms: one trip out and back
    float delay = 0.0f;      // platforms: the wait aligned after each trip
    std::vector<LevelItem> items;
};

struct LevelData {
    std::string file;  // where it came from, for messages
    std::string name;
    int timeLimit = 60;          // seconds on the race clock
    float width = 12.0f;         // default deck width
    float startHeight = 30.0f;   // the course is elevated: the start stands this high
    float opponentSkill = 0.5f;  // 0 .. 1: the opponents' pace, daring in curves and quickness to recover
    std::vector<LevelPiece> pieces;
    bool fallback = false;  // the built-in course used because the file was unusable
};

/// The file name of level n: "level_01.json" .. "level_12.json", under "levels/".
std::string LevelFileName(int levelNumber);

/// Reads a level from its JSON. On any fault returns nullopt and adds one message per fault to
/// `errors`, each naming the file and the piece ("level_03.json: pieces[6] (ramp): ...").
std::optional<LevelData> ReadLevel(const nlohmann::json& json, const std::string& file,
                                   std::vector<std::string>* errors);

/// A short safe course (start, checkpoint, finish) for a level whose file cannot be used.
LevelData FallbackLevel(int levelNumber);

/// Level n from the content folder; a missing or malformed file is logged and gives the fallback.
LevelData LoadLevel(ContentFiles& files, int levelNumber);

const char* PieceTypeName(PieceType type);
const char* ItemTypeName(ItemType type);
bool IsSurface(PieceType type);  // a piece with a deck of its own

}  // namespace highwire
