#pragma once
#include <vector>

#include "content/track/course_layout.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire {

// A stretch of the centre line where drivers keep to a speed: before and over hazards, on ramps.
struct SpeedZone {
    float from = 0.0f;  // centre-line distance
    float to = 0.0f;
    float speed = 0.0f;  // m/s
    bool jump = false;   // a jump starts in here: drive straight at this speed
    bool hold = false;   // before a hazard: slow enough to stop for it (a hold hint)
};

constexpr float Gravity = 9.81f;

/// The slowest take-off speed that carries a car over a gap `length` long whose far side lies `rise`
/// higher (below 0: lower) than the lip, leaving the lip at `slope` (height per metre). The car must
/// land with its rear wheels on the far deck. 0 when no speed up to 80 m/s makes it.
float JumpSpeed(float slope, float length, float rise);
/// How far a car leaving the lip at `speed` flies before it is back at the far side's height.
float FlightDistance(float slope, float speed, float rise);

/// The take-off speed at which a car leaving the lip before gap piece `gap` comes down on the deck
/// beyond it a third of the way down its landing, where the landing falls away most like its flight.
/// 0 when no speed up to 45 m/s does.
float JumpDesignSpeed(const CourseLayout& course, const LevelData& level, size_t gap);
/// Where (metres past the gap) a car leaving that lip at `speed` first meets the deck again; 0: short.
float JumpImpact(const CourseLayout& course, const LevelData& level, size_t gap, float speed);

/// Speed zones of the course's jumps (ramps and drop-offs before gaps and platforms) and of any piece
/// with a "speed" of its own.
std::vector<SpeedZone> JumpZones(const CourseLayout& course, const LevelData& level);

/// Points along the course, `lane` × the deck width to the right of the centre line (-0.25: the left
/// lane, 0.25: the right lane), with the speed hints and jump marks of the zones.
std::vector<Waypoint> LanePoints(const CourseLayout& course, const LevelData& level, float lane,
                                 const std::vector<SpeedZone>& zones);

}  // namespace highwire
