/*
 * Turns a level's list of pieces into a chain of sampled frames along the centre line, and answers
 * where a given distance along a piece lies. LayOutCourse walks the pieces in order, carrying
 * position, heading and distance from one to the next. StepsFor sets how finely a piece is
 * sampled, the profile functions give its height and slope, and MakeFrame turns these into axes.
 * FrameAt later interpolates between the stored samples. Neighbouring pieces share one sample.
 */
#include "content/track/course_layout.h"

#include <algorithm>
#include <cmath>

namespace highwire {

namespace {

constexpr float Pi = 3.14159265358979f;

// Banks build up over the first and last quarter of a curve, so the deck meets the flat pieces level.
float BankShare(float u) {
    // The share eases from 0 to 1 over each outer quarter: u = 0.125 gives edge 0.5 and a share of
    // 0.5, and from 0.25 to 0.75 the bank is full.
    const float edge = std::clamp(std::min(u, 1.0f - u) / 0.25f, 0.0f, 1.0f);
    return edge * edge * (3.0f - 2.0f * edge);
}

// Returns at least 1, which the divisions in LayOutCourse rely on. A curve gets one step per
// degree or per unit of length, whichever is more: 90 degrees over 40 units gives 90 steps. A
// level straight of 10 units gets 3.
int StepsFor(const LevelPiece& piece) {
    switch (piece.type) {
        case PieceType::Gap:
        case PieceType::Platform:
            return 1;
        case PieceType::Curve:
            // Fine steps: each crease between two flat facets is a bump the suspension feels.
            return std::max(6, static_cast<int>(std::ceil(std::max(std::abs(piece.angle), piece.length))));
        case PieceType::Ramp:
        case PieceType::Landing:
            return std::max(6, static_cast<int>(std::ceil(piece.length / 1.0f)));
        case PieceType::Straight:
            if (piece.rise != 0.0f) return std::max(6, static_cast<int>(std::ceil(piece.length / 1.0f)));
            [[fallthrough]];
        default:
            return std::max(1, static_cast<int>(std::ceil(piece.length / 4.0f)));
    }
}

// Yaw 0 looks along +z and a growing yaw turns towards +x, the right-hand side. Slope is height
// gained per unit of horizontal travel, not an angle.
TrackFrame MakeFrame(glm::vec3 position, float yaw, float slope, float bankRadians, float width) {
    TrackFrame f;
    f.position = position;
    const glm::vec3 forwardFlat(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 rightFlat(std::cos(yaw), 0.0f, -std::sin(yaw));
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    f.forward = glm::normalize(forwardFlat + worldUp * slope);
    // A positive bank lowers the right edge (into a right-hand turn).
    glm::vec3 right = rightFlat * std::cos(bankRadians) - worldUp * std::sin(bankRadians);
    // On a slope with a bank, the tilted right axis is not square to forward. Up is taken from
    // both, then right is rebuilt from up and forward, so the three axes end up perpendicular.
    f.up = glm::normalize(glm::cross(f.forward, right));
    f.right = glm::normalize(glm::cross(f.up, f.forward));
    f.width = width;
    return f;
}

}  // namespace

glm::quat TrackFrame::rotation() const {
    // The columns are the frame's x, y and z axes. Right cross up gives forward, so the matrix is
    // a pure rotation, which quat_cast needs.
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

TrackFrame TrackFrame::Level() const {
    TrackFrame f = *this;
    glm::vec3 flat(forward.x, 0.0f, forward.z);
    // A frame pointing almost straight up or down has no usable heading, and normalizing it would
    // divide by nearly zero, so +z stands in.
    if (glm::length(flat) < 1e-4f) flat = glm::vec3(0, 0, 1);
    f.forward = glm::normalize(flat);
    f.up = glm::vec3(0, 1, 0);
    f.right = glm::normalize(glm::cross(f.up, f.forward));
    return f;
}

// Height above the piece's start at the fraction u of its length. A ramp with rise 4 is at 1
// halfway and at 4 at its end, so it is steepest at the lip.
float ProfileHeight(const LevelPiece& piece, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    switch (piece.type) {
        // A landing steepens like a falling car's path over its first half, then eases out flat.
        case PieceType::Straight:
        case PieceType::Curve:
        case PieceType::Landing:
            return piece.rise * u * u * (3.0f - 2.0f * u);
        case PieceType::Ramp:
            return piece.rise * u * u;
        case PieceType::Gap:
            return piece.rise * u;
        default:
            return 0.0f;
    }
}

// The derivative of ProfileHeight divided by the length, so a change to one curve needs the same
// change in the other. A ramp with rise 4 and length 20 ends at a slope of 0.4. The lower limit on
// the length avoids a division by zero.
float ProfileSlope(const LevelPiece& piece, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    const float l = std::max(piece.length, 1e-3f);
    switch (piece.type) {
        case PieceType::Straight:
        case PieceType::Curve:
        case PieceType::Landing:
            return piece.rise * 6.0f * u * (1.0f - u) / l;
        case PieceType::Ramp:
            return piece.rise * 2.0f * u / l;
        default:
            return 0.0f;
    }
}

CourseLayout LayOutCourse(const LevelData& level) {
    CourseLayout course;
    glm::vec3 position(0.0f, level.startHeight, 0.0f);
    float yaw = 0.0f;
    float distance = 0.0f;
    course.boundsMin = course.boundsMax = position;
    for (const auto& piece : level.pieces) {
        const float width = piece.width > 0 ? piece.width : level.width;
        const int steps = StepsFor(piece);
        const float turn = piece.type == PieceType::Curve ? piece.angle * Pi / 180.0f : 0.0f;
        // The sign follows the turn, so a positive bank in the level data lowers the inner edge of
        // left and right curves alike.
        const float bank =
            piece.type == PieceType::Curve ? piece.bank * Pi / 180.0f * (turn > 0 ? 1.0f : -1.0f) : 0.0f;
        const glm::vec3 base = position;
        const float baseYaw = yaw;
        PieceSpan span;
        span.startDistance = distance;
        // Starts on the previous piece's last sample: if the first piece has 3 steps it owns
        // samples 0 to 3, and the next begins at 3.
        span.first = course.samples.empty() ? 0 : course.samples.size() - 1;
        // The first sample of a piece is the last of the previous one; its axes follow the new piece.
        TrackFrame first =
            MakeFrame(base, baseYaw, IsSurface(piece.type) ? ProfileSlope(piece, 0) : 0.0f, 0.0f, width);
        first.distance = distance;
        if (course.samples.empty())
            course.samples.push_back(first);
        else
            course.samples.back() = first;
        glm::vec3 flat(base.x, 0.0f, base.z);
        for (int i = 1; i <= steps; ++i) {
            const float u0 = static_cast<float>(i - 1) / steps;
            const float u = static_cast<float>(i) / steps;
            // The chord of an arc points along the heading at the arc's middle, so stepping this
            // way keeps the samples on the true circle.
            const float midYaw = baseYaw + turn * (u0 + u) * 0.5f;
            // Curves advance along the chord of each small arc: the arc's length times its chord ratio.
            const float arc = piece.length / steps;
            const float half = turn / steps * 0.5f;
            // A piece without a turn has half = 0, where the ratio would be 0 / 0; the plain arc
            // length is used instead.
            const float chord = std::abs(half) > 1e-6f ? arc * std::sin(half) / half : arc;
            flat += glm::vec3(std::sin(midYaw), 0.0f, std::cos(midYaw)) * chord;
            yaw = baseYaw + turn * u;
            const glm::vec3 p(flat.x, base.y + ProfileHeight(piece, u), flat.z);
            // Distance is measured in space, so a piece that climbs or drops is longer than its
            // length field: a gap of length 3 and rise -4 adds 5.
            distance += glm::length(p - course.samples.back().position);
            const float slope = IsSurface(piece.type) ? ProfileSlope(piece, u) : 0.0f;
            TrackFrame f = MakeFrame(p, yaw, slope, bank * BankShare(u), width);
            f.distance = distance;
            course.samples.push_back(f);
            // The bounds follow the centre line; the deck's width is not included.
            course.boundsMin = glm::min(course.boundsMin, p);
            course.boundsMax = glm::max(course.boundsMax, p);
        }
        position = course.samples.back().position;
        span.last = course.samples.size() - 1;
        // Both ends are copied now because the next piece overwrites the shared sample with its
        // own axes and width. span.end keeps this piece's values.
        span.begin = course.samples[span.first];
        span.end = course.samples[span.last];
        course.pieces.push_back(span);
    }
    course.length = distance;
    return course;
}

// A bad index throws std::out_of_range, while a distance outside the piece is clamped to its ends.
TrackFrame CourseLayout::FrameAt(size_t index, float at) const {
    const PieceSpan& span = pieces.at(index);
    const size_t n = span.last - span.first;
    if (n == 0) return span.begin;
    // Samples of a piece are spaced evenly in u; `at` is measured along the piece's own length.
    const float total = samples[span.last].distance - samples[span.first].distance;
    const float target = samples[span.first].distance + std::clamp(at, 0.0f, total);
    // The search stops at last - 1 at the latest, so samples[i + 1] below still belongs to this
    // piece.
    size_t i = span.first;
    while (i + 1 < span.last && samples[i + 1].distance < target) ++i;
    const TrackFrame& a = samples[i];
    const TrackFrame& b = samples[i + 1];
    const float d = b.distance - a.distance;
    // Two samples at the same place would give a division by zero, so the first one is used.
    const float t = d > 1e-5f ? std::clamp((target - a.distance) / d, 0.0f, 1.0f) : 0.0f;
    TrackFrame f;
    f.position = glm::mix(a.position, b.position, t);
    f.forward = glm::normalize(glm::mix(a.forward, b.forward, t));
    f.up = glm::normalize(glm::mix(a.up, b.up, t));
    // Mixed axes are no longer exactly perpendicular, so right and then up are rebuilt around the
    // mixed forward.
    f.right = glm::normalize(glm::cross(f.up, f.forward));
    f.up = glm::normalize(glm::cross(f.forward, f.right));
    f.width = glm::mix(a.width, b.width, t);
    f.distance = target;
    return f;
}

}  // namespace highwire
