/*
 * Turns waypoints given in the object's space into a world-space line measured by distance, and
 * answers look-ups by distance, by position and by segment. Refresh builds the shared tables:
 * world points, running distances, directions and flat headings, with segment s running from point
 * s to the next. Look-ups that read these tables go through Refresh first, except Along, which
 * relies on its caller having done so. Distances are brought into range by Along, then SegmentAt
 * finds the segment that PointAt and DirectionAt read from.
 */
#include "platform/vehicle/waypoint_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/inspector.h"

namespace highwire {

// A closed path has one more segment, from the last point back to the first: four points give 4
// segments closed and 3 open.
std::size_t WaypointPath::SegmentCount() const {
    if (points_.size() < 2) return 0;
    return closed ? points_.size() : points_.size() - 1;
}

// Indices go into marked_ in rising order, which the binary searches in MarkedAround depend on.
// Setting stale_ makes the next look-up rebuild the tables even within the same frame.
void WaypointPath::SetPoints(std::vector<Waypoint> points) {
    points_ = std::move(points);
    marked_.clear();
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (points_[i].speedHint > 0.0f || points_[i].holdHint > 0.0f || points_[i].jump)
            marked_.push_back(i);
    stale_ = true;
}

// Const because it only fills mutable caches. `closed` is public and can change without SetPoints;
// the size comparison below notices that on a later frame, since the segment count then differs by
// one.
void WaypointPath::Refresh() const {
    // Paths move with their level but not within a frame: the placement is looked at once a frame, and
    // the world points are made again only when it or the points changed.
    const std::uint64_t frame = hw::Engine::HasCurrent() ? engine().time.frameCount : 0;
    // A move made after the first look-up of a frame shows from the next frame on. With no current
    // engine the frame stays 0, so after the first build only SetPoints causes another.
    if (frame == frame_ && !stale_) return;
    frame_ = frame;
    // While the path's local poses up the tree are unchanged, so is its placement.
    if (!stale_ && cumulative_.size() == SegmentCount() + 1 && placed_.Same(gameObject())) return;
    stale_ = false;
    placed_.Take(gameObject());
    const glm::mat4 m = transform().localToWorld();
    world_.resize(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i)
        world_[i] = glm::vec3(m * glm::vec4(points_[i].position, 1.0f));
    const std::size_t segments = SegmentCount();
    // One entry more than there are segments: lengths 3 and 4 give 0, 3, 7. With no segments the
    // single 0 remains, so back() is still valid.
    cumulative_.assign(segments + 1, 0.0f);
    // The default stays for segments too short to normalise, which keeps the directions unit
    // length.
    direction_.assign(segments, glm::vec3(0, 0, 1));
    heading_.resize(segments);
    for (std::size_t s = 0; s < segments; ++s) {
        // The modulo takes the closing segment of a loop back to point 0.
        const glm::vec3 d = world_[(s + 1) % world_.size()] - world_[s];
        const float len = glm::length(d);
        cumulative_[s + 1] = cumulative_[s] + len;
        if (len > 1e-6f) direction_[s] = d / len;
        const glm::vec3 flat(direction_[s].x, 0.0f, direction_[s].z);
        const float flatLen = glm::length(flat);
        heading_[s] = flatLen > 1e-5f ? flat / flatLen : glm::vec3(0.0f);
    }
}

glm::vec3 WaypointPath::WorldPoint(std::size_t i) const {
    Refresh();
    if (world_.empty()) return transform().position();
    return world_[i % world_.size()];
}

float WaypointPath::Length() const {
    Refresh();
    return cumulative_.empty() ? 0.0f : cumulative_.back();
}

// The largest window selects the full search, where the hint is not used.
PathLocation WaypointPath::Closest(const glm::vec3& p) const {
    return Closest(p, 0, std::numeric_limits<std::size_t>::max());
}

// Projects the position onto the candidate segments and keeps the nearest result. The comparison
// is strict, so on a tie the segment visited first wins.
PathLocation WaypointPath::Closest(const glm::vec3& p, std::size_t hint, std::size_t window) const {
    Refresh();
    PathLocation best;
    const std::size_t segments = SegmentCount();
    if (segments == 0) {
        best.point = world_.empty() ? transform().position() : world_[0];
        best.offset = glm::distance(p, best.point);
        return best;
    }
    float bestDist = std::numeric_limits<float>::max();
    // Compared before the cast: the huge window of the other overload would not fit in a long.
    const bool all = window >= segments;
    const long span = all ? static_cast<long>(segments) : static_cast<long>(window);
    // With a hint the search runs both ways: hint 5 and window 2 visit segments 3 to 7.
    for (long k = all ? 0 : -span; k < (all ? span : span + 1); ++k) {
        long sIndex = all ? k : static_cast<long>(hint) + k;
        if (closed) {
            // The remainder of a negative number is negative in C++, hence the second step: with 6
            // segments, -1 stays -1, becomes 5 after the addition and remains 5.
            sIndex = ((sIndex % static_cast<long>(segments)) + static_cast<long>(segments)) %
                     static_cast<long>(segments);
        } else if (sIndex < 0 || sIndex >= static_cast<long>(segments)) {
            continue;
        }
        const std::size_t s = static_cast<std::size_t>(sIndex);
        const glm::vec3 a = world_[s], b = world_[(s + 1) % world_.size()];
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping keeps the foot of the perpendicular inside the segment; a zero-length segment
        // counts as its start point.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = a + ab * t;
        const float d = glm::distance(p, q);
        if (d < bestDist) {
            bestDist = d;
            best.segment = s;
            best.t = t;
            best.point = q;
            best.offset = d;
            best.distance = cumulative_[s] + std::sqrt(len2) * t;
        }
    }
    return best;
}

// Reads cumulative_ directly, so Refresh must have run. fmod keeps the sign: on a loop of 100, -30
// stays -30 and is then raised to 70, while 250 becomes 50.
float WaypointPath::Along(float distance) const {
    const float total = cumulative_.back();
    if (closed && total > 0) {
        distance = std::fmod(distance, total);
        if (distance < 0) distance += total;
    }
    return std::clamp(distance, 0.0f, total);
}

std::size_t WaypointPath::SegmentAt(float distance) const {
    Refresh();
    const std::size_t segments = SegmentCount();
    if (segments == 0) return 0;
    distance = Along(distance);
    // Finds the first start beyond the distance and steps back one. With 0, 3, 7 a distance of 3
    // gives segment 1; on an open path 7 would give 2, which the final min brings back to 1.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    std::size_t s = it == cumulative_.begin() ? 0 : static_cast<std::size_t>(it - cumulative_.begin()) - 1;
    return std::min(s, segments - 1);
}

std::size_t WaypointPath::SegmentAt(float distance, std::size_t hint) const {
    Refresh();
    const std::size_t segments = SegmentCount();
    if (segments == 0) return 0;
    const float along = Along(distance);
    // The forward search cannot go back, so a hint past the distance, as after a loop wraps, falls
    // back to the full search.
    if (hint >= segments || cumulative_[hint] > along) return SegmentAt(distance);
    // The last segment that starts at or before the distance, as the search from the start finds it.
    std::size_t s = hint;
    auto startsBefore = [&](std::size_t next) {
        return next < cumulative_.size() && cumulative_[next] <= along;
    };
    // A few single steps cover a driver that moved on slightly; a longer way is left to the binary
    // search over the remaining starts.
    for (int step = 0; step < 8 && startsBefore(s + 1); ++step) ++s;
    if (startsBefore(s + 1)) {
        const auto it = std::upper_bound(cumulative_.begin() + static_cast<std::ptrdiff_t>(s) + 1,
                                         cumulative_.end(), along);
        s = static_cast<std::size_t>(it - cumulative_.begin()) - 1;
    }
    return std::min(s, segments - 1);
}

glm::vec3 WaypointPath::PointAt(float distance) const {
    Refresh();
    const std::size_t segments = SegmentCount();
    if (segments == 0) return world_.empty() ? transform().position() : world_[0];
    distance = Along(distance);
    const std::size_t s = SegmentAt(distance);
    const float len = cumulative_[s + 1] - cumulative_[s];
    // How far into its segment the distance lies; a zero-length segment yields its start instead
    // of a division by zero.
    const float t = len > 0 ? (distance - cumulative_[s]) / len : 0.0f;
    return glm::mix(world_[s], world_[(s + 1) % world_.size()], std::clamp(t, 0.0f, 1.0f));
}

glm::vec3 WaypointPath::DirectionAt(float distance) const {
    Refresh();
    if (direction_.empty()) return glm::vec3(0, 0, 1);
    return direction_[SegmentAt(distance)];
}

glm::vec3 WaypointPath::SegmentDirection(std::size_t s) const {
    Refresh();
    return s < direction_.size() ? direction_[s] : glm::vec3(0, 0, 1);
}

glm::vec3 WaypointPath::SegmentHeading(std::size_t s) const {
    Refresh();
    return s < heading_.size() ? heading_[s] : glm::vec3(0, 0, 1);
}

std::pair<std::size_t, std::size_t> WaypointPath::MarkedAround(float from, float to) const {
    Refresh();
    if (closed || marked_.empty()) return {0, marked_.size()};
    // Widened by far more than the rounding of a distance along any course, so a caller that tests
    // the stretches itself in floats finds every one it would have found over all of them.
    const float margin = 1.0f + 1e-4f * (std::abs(from) + std::abs(to));
    // The last point of an open path starts no segment, so its stretch is clamped to begin and end
    // at the total length.
    const std::size_t last = cumulative_.size() - 1;
    auto start = [&](std::size_t i) { return cumulative_[std::min(i, last)]; };
    // Stretches follow each other along an open path: both their starts and their ends rise.
    const auto first = std::partition_point(marked_.begin(), marked_.end(),
                                            [&](std::size_t i) { return start(i + 1) < from - margin; });
    // Starts at `first`, so the range cannot turn inside out. For points at 0, 50, 100, 150 with 0
    // and 2 marked, asking for 90 to 110 gives a margin of 1.02: point 0 drops out as its stretch
    // ends at 50, and the result is {1, 2}, positions in marked_ rather than point numbers.
    const auto end =
        std::partition_point(first, marked_.end(), [&](std::size_t i) { return start(i) <= to + margin; });
    return {static_cast<std::size_t>(first - marked_.begin()),
            static_cast<std::size_t>(end - marked_.begin())};
}

// An index past the end gives the total length, so on a loop the index count() means a full lap,
// not 0.
float WaypointPath::DistanceAtPoint(std::size_t i) const {
    Refresh();
    if (cumulative_.empty()) return 0.0f;
    return cumulative_[std::min(i, cumulative_.size() - 1)];
}

float WaypointPath::Progress(const glm::vec3& p) const {
    const float total = Length();
    return total > 0 ? Closest(p).distance / total : 0.0f;
}

void WaypointPath::Inspect(hw::Inspector& in) const {
    in("closed", closed);
    in("points", static_cast<int>(points_.size()));
    in("length", Length());
}

}  // namespace highwire
