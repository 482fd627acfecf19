/*
 * Works out how fast a car should take a jump and turns the course into waypoints that carry those
 * speeds. JumpZones walks the pieces and, for a gap, asks JumpDesignSpeed, which bisects over the
 * flights that JumpImpact steps through. LanePoints then samples the surface pieces and stamps
 * each point with the hints of the zones around it, settling overlaps there. FlightDistance and
 * JumpSpeed are a separate closed-form pair that needs no layout. Course and level must describe
 * the same pieces, as both are read with one index.
 */
#include "content/track/course_paths.h"

#include <algorithm>
#include <cmath>

namespace highwire {

namespace {

// Landing with the rear axle on the deck: half a wheelbase and a little more past the edge.
constexpr float LandingMargin = 3.0f;
// A car leaves a lip flatter than the lip itself: its rear wheels are still climbing as the front
// ones fly.
constexpr float LaunchShare = 0.65f;
constexpr float JumpAim = 0.18f;  // share of the landing where a jump should come down

float PieceWidth(const LevelData& level, size_t piece) {
    return level.pieces[piece].width > 0 ? level.pieces[piece].width : level.width;
}

float Spacing(PieceType type) {
    switch (type) {
        case PieceType::Ramp:
        case PieceType::Landing:
            return 2.0f;
        case PieceType::Curve:
            // Dense: drivers judge a curve by how the path turns over a few metres.
            return 1.0f;
        default:
            return 5.0f;
    }
}

}  // namespace

float FlightDistance(float slope, float speed, float rise) {
    const float angle = std::atan(slope);
    const float vy = speed * std::sin(angle), vx = speed * std::cos(angle);
    // Solves rise = vy·t - g·t²/2 for its later root, the crossing on the way down. A negative
    // value means the arc peaks below the far side. A level take-off at 20 m/s with rise -4.905
    // gives t = 1 s, so 20 m.
    const float disc = vy * vy - 2.0f * Gravity * rise;
    if (disc < 0.0f) return 0.0f;
    const float t = (vy + std::sqrt(disc)) / Gravity;
    return vx * t;
}

float JumpSpeed(float slope, float length, float rise) {
    const float need = length + LandingMargin;
    if (FlightDistance(slope, 80.0f, rise) < need) return 0.0f;
    // Bisection keeps `hi` at a speed that makes the distance, so returning `hi` rather than `mid`
    // doesn't fall short. The check at 80 m/s above is what makes that true from the start.
    float lo = 0.5f, hi = 80.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (FlightDistance(slope, mid, rise) >= need ? hi : lo) = mid;
    }
    return hi;
}

float JumpImpact(const CourseLayout& course, const LevelData& level, size_t gap, float speed) {
    if (gap == 0 || gap + 1 >= level.pieces.size()) return 0.0f;
    const LevelPiece& lipPiece = level.pieces[gap - 1];
    const TrackFrame& lip = course.pieces[gap - 1].end;
    const float angle = std::atan(ProfileSlope(lipPiece, 1.0f) * LaunchShare);
    const float vx = speed * std::cos(angle), vy = speed * std::sin(angle);
    const float length = level.pieces[gap].length;
    const LevelPiece& after = level.pieces[gap + 1];
    const float reach = after.length + 30.0f;
    // Starts at the far edge: a car already at or below the deck there returns 0, which callers
    // read as short. `speed` must be above 0, since the time is x / vx.
    for (float x = length; x < length + reach; x += 0.1f) {
        const float t = x / vx;
        const float y = lip.position.y + vy * t - 0.5f * Gravity * t * t;
        // FrameAt clamps to the piece, so past the landing's end the deck counts as flat at its
        // last height; the extra 30 m of reach searches there.
        const float deck = course.FrameAt(gap + 1, x - length).position.y;
        if (y <= deck) return x - length;
    }
    return reach;
}

float JumpDesignSpeed(const CourseLayout& course, const LevelData& level, size_t gap) {
    if (gap == 0 || gap + 1 >= level.pieces.size()) return 0.0f;
    // Long landings aim at 18% of their length, short ones at no less than 6 m: 50 m gives 9 m, 20
    // m gives 6 m instead of 3.6 m.
    const float aim = std::max(LandingMargin + 3.0f, level.pieces[gap + 1].length * JumpAim);
    float lo = 4.0f, hi = 45.0f;
    if (JumpImpact(course, level, gap, hi) < aim) return 0.0f;
    for (int i = 0; i < 30; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (JumpImpact(course, level, gap, mid) >= aim ? hi : lo) = mid;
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
        const float v = JumpDesignSpeed(course, level, i);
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
                // Energy balance: v² at the lip plus 2·g·climb left. For 20 m/s at the lip, a
                // point 3 m below it needs about 21.4 m/s. The clamp keeps a point higher than the
                // lip from lowering the hint.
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
        // Zones are half-open, so a point on a shared border takes the later zone only. Where
        // zones overlap the slowest hint wins, with 0 meaning none yet; hold and speed hints are
        // kept apart.
        for (const auto& z : zones)
            if (f.distance >= z.from - 1e-3f && f.distance < z.to - 1e-3f) {
                float& hint = z.hold ? w.holdHint : w.speedHint;
                hint = hint > 0 ? std::min(hint, z.speed) : z.speed;
                w.jump = w.jump || z.jump;
            }
        points.push_back(w);
    };
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const PieceSpan& span = course.pieces[i];
        const float width = PieceWidth(level, i);
        if (!IsSurface(level.pieces[i].type)) continue;  // the next piece's first point is the landing
        const float length = span.end.distance - span.begin.distance;
        // Rounds the interval count up so that points never lie further apart than the spacing: 23
        // m at 5 m gives 5 intervals of 4.6 m.
        const int n = std::max(1, static_cast<int>(std::ceil(length / Spacing(level.pieces[i].type))));
        // Points at an open edge sit a little inside the deck.
        const bool openBefore = i > 0 && !IsSurface(level.pieces[i - 1].type);
        const bool openAfter = i + 1 < level.pieces.size() && !IsSurface(level.pieces[i + 1].type);
        for (int k = 0; k <= n; ++k) {
            // The previous piece's last point already sits on this joint; adding it again would
            // put two waypoints in one place.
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
