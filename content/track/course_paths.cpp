#include "content/track/course_paths.h"

#include <algorithm>
#include <cmath>

namespace highwire {

namespace {

// Hints leave a little above the bare minimum, so a car a touch slow on the lip still lands.
constexpr float JumpSpeedMargin = 1.12f;
// Landing with the rear axle on the deck: half a wheelbase and a little more past the edge.
constexpr float LandingMargin = 3.0f;

float PieceWidth(const LevelData& level, size_t piece) {
    return level.pieces[piece].width > 0 ? level.pieces[piece].width : level.width;
}

float Spacing(PieceType type) {
    switch (type) {
        case PieceType::Ramp:
        case PieceType::Landing:
            return 2.0f;
        case PieceType::Curve:
            return 3.0f;
        default:
            return 5.0f;
    }
}

}  // namespace

float FlightDistance(float slope, float speed, float rise) {
    const float angle = std::atan(slope);
    const float vy = speed * std::sin(angle), vx = speed * std::cos(angle);
    const float disc = vy * vy - 2.0f * Gravity * rise;
    if (disc < 0.0f) return 0.0f;
    const float t = (vy + std::sqrt(disc)) / Gravity;
    return vx * t;
}

float JumpSpeed(float slope, float length, float rise) {
    const float need = length + LandingMargin;
    if (FlightDistance(slope, 80.0f, rise) < need) return 0.0f;
    float lo = 0.5f, hi = 80.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (FlightDistance(slope, mid, rise) >= need ? hi : lo) = mid;
    }
    return hi;
}

std::vector<SpeedZone> JumpZones(const CourseLayout& course, const LevelData& level) {
    std::vector<SpeedZone> zones;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPiece& piece = level.pieces[i];
        const PieceSpan& span = course.pieces[i];
        if (piece.speed > 0) zones.push_back({span.begin.distance, span.end.distance, piece.speed, false});
        if (piece.type != PieceType::Gap || i == 0) continue;
        const LevelPiece& lip = level.pieces[i - 1];
        const PieceSpan& lipSpan = course.pieces[i - 1];
        const float slope = ProfileSlope(lip, 1.0f);
        const float v = JumpSpeed(slope, piece.length, piece.rise) * JumpSpeedMargin;
        if (v <= 0.0f) continue;
        if (lip.type == PieceType::Ramp) {
            // Up the ramp the car slows with the climb: hint the speed that still makes the lip speed.
            const int n = 6;
            const float lipHeight = lipSpan.end.position.y;
            const float l = lipSpan.end.distance - lipSpan.begin.distance;
            for (int k = 0; k < n; ++k) {
                const float d0 = lipSpan.begin.distance + l * k / static_cast<float>(n);
                const float d1 = lipSpan.begin.distance + l * (k + 1) / static_cast<float>(n);
                const float h = course.FrameAt(i - 1, l * k / static_cast<float>(n)).position.y;
                const float speed = std::sqrt(v * v + 2.0f * Gravity * std::max(0.0f, lipHeight - h));
                // The lip's own point holds its hint over the gap.
                zones.push_back({d0, k + 1 == n ? d1 + 0.5f : d1, speed, true});
            }
        } else {
            zones.push_back({std::max(lipSpan.begin.distance, lipSpan.end.distance - 20.0f),
                             lipSpan.end.distance + 0.5f, v, true});
        }
    }
    return zones;
}

std::vector<Waypoint> LanePoints(const CourseLayout& course, const LevelData& level, float lane,
                                 const std::vector<SpeedZone>& zones) {
    std::vector<Waypoint> points;
    auto add = [&](const TrackFrame& f, float width) {
        Waypoint w;
        w.position = f.Point(lane * width, 0.3f);
        for (const auto& z : zones)
            if (f.distance >= z.from - 1e-3f && f.distance < z.to - 1e-3f) {
                w.speedHint = w.speedHint > 0 ? std::min(w.speedHint, z.speed) : z.speed;
                w.jump = w.jump || z.jump;
            }
        points.push_back(w);
    };
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const PieceSpan& span = course.pieces[i];
        const float width = PieceWidth(level, i);
        if (!IsSurface(level.pieces[i].type)) continue;  // the next piece's first point is the landing
        const float length = span.end.distance - span.begin.distance;
        const int n = std::max(1, static_cast<int>(std::ceil(length / Spacing(level.pieces[i].type))));
        // Points at an open edge sit a little inside the deck.
        const bool openBefore = i > 0 && !IsSurface(level.pieces[i - 1].type);
        const bool openAfter = i + 1 < level.pieces.size() && !IsSurface(level.pieces[i + 1].type);
        for (int k = 0; k <= n; ++k) {
            if (k == 0 && !points.empty() && !openBefore) continue;
            float at = length * k / n;
            if (k == 0 && openBefore) at += 0.3f;
            if (k == n && openAfter) at -= 0.3f;
            add(course.FrameAt(i, at), width);
        }
    }
    return points;
}

}  // namespace highwire
