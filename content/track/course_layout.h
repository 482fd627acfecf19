#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/track/level_data.h"

namespace highwire {

// A place on the centre line of the deck surface with the deck's own axes: forward along the track
// (pitched on slopes), right across the deck (tilted on banks), up out of the deck.
struct TrackFrame {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // along the centre line from the start
    float width = 12.0f;

    glm::quat rotation() const;
    /// A point on the deck plane: `x` to the right, `y` above, `z` ahead.
    glm::vec3 Point(float x, float y = 0.0f, float z = 0.0f) const {
        return position + right * x + up * y + forward * z;
    }
    /// The frame with its pitch and bank removed (yaw only): for upright props and start points.
    TrackFrame Level() const;
};

struct PieceSpan {
    size_t first = 0;  // first sample of the piece in Course::samples
    size_t last = 0;   // last sample (shared with the next piece's first)
    TrackFrame begin;
    TrackFrame end;
    float startDistance = 0.0f;
};

// The whole centre line of a level, sampled along every piece; pure geometry, no scene objects.
struct CourseLayout {
    std::vector<TrackFrame> samples;
    std::vector<PieceSpan> pieces;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    float length = 0.0f;

    /// The frame `at` metres along piece `index` (clamped to the piece).
    TrackFrame FrameAt(size_t index, float at) const;
};

CourseLayout LayOutCourse(const LevelData& level);

/// Height of a piece's deck above its start after `u` (0..1) of its length.
float ProfileHeight(const LevelPiece& piece, float u);
/// Slope (height per metre) of a piece's deck after `u` of its length.
float ProfileSlope(const LevelPiece& piece, float u);

}  // namespace highwire
