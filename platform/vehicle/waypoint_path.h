#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/local_pose_chain.h"

namespace highwire {

struct Waypoint {
    glm::vec3 position{0.0f};  // in the path object's space
    float speedHint = 0.0f;    // m/s the AI should not exceed from here to the next point; 0: no hint
    bool jump = false;         // a jump or a gap starts here: drive straight at the hinted speed
    float holdHint = 0.0f;     // m/s that keep a driver able to stop for a hazard ahead; 0: no hint
};

// Where a position lies on a path.
struct PathLocation {
    std::size_t segment = 0;  // from point `segment` to the next
    float t = 0.0f;           // 0..1 along the segment
    float distance = 0.0f;    // along the path from point 0
    glm::vec3 point{0.0f};    // nearest point on the path, world space
    float offset = 0.0f;      // distance from the path
};

// An ordered line of points the AI follows, closed into a loop unless told otherwise.
class WaypointPath : public hw::Component {
  public:
    bool closed = true;

    const std::vector<Waypoint>& points() const { return points_; }
    void SetPoints(std::vector<Waypoint> points);
    std::size_t count() const { return points_.size(); }
    /// The points with a speed or hold hint or a jump mark, in order: the only ones a driver looks ahead for.
    const std::vector<std::size_t>& markedPoints() const { return marked_; }
    /// Point i in world space.
    glm::vec3 WorldPoint(std::size_t i) const;
    float Length() const;
    /// The nearest point on the path. With a hint, only segments within `window` of it are searched,
    /// so a path that crosses itself does not make a driver jump to the other branch.
    PathLocation Closest(const glm::vec3& worldPosition) const;
    PathLocation Closest(const glm::vec3& worldPosition, std::size_t hintSegment, std::size_t window) const;
    /// The world point at a distance along the path (wrapping on closed paths, clamped on open ones).
    glm::vec3 PointAt(float distance) const;
    /// The travel direction at a distance along the path.
    glm::vec3 DirectionAt(float distance) const;
    /// Share of the path covered at a position, 0..1.
    float Progress(const glm::vec3& worldPosition) const;
    /// Distance along the path at point i.
    float DistanceAtPoint(std::size_t i) const;
    /// Index of the segment that holds a distance along the path.
    std::size_t SegmentAt(float distance) const;
    /// The same, searched forward from segment `hint` (cheap for a distance in or just past it).
    std::size_t SegmentAt(float distance, std::size_t hint) const;
    /// The travel direction along segment s: DirectionAt of any distance within it.
    glm::vec3 SegmentDirection(std::size_t s) const;
    /// That direction laid flat and made unit again; zero for a segment that goes straight up or down.
    glm::vec3 SegmentHeading(std::size_t s) const;
    /// A range [first, last) of markedPoints() holding every marked point whose stretch, from its point
    /// to the next, may meet [from, to] along the path. On a closed path, where stretches wrap, all of them.
    std::pair<std::size_t, std::size_t> MarkedAround(float from, float to) const;

    void Inspect(hw::Inspector& in) const override;

  private:
    std::size_t SegmentCount() const;
    /// A distance wrapped onto a closed path or clamped onto an open one, as every look-up reads it.
    float Along(float distance) const;
    void Refresh() const;
    mutable std::vector<glm::vec3> world_;
    mutable std::vector<float> cumulative_;     // distance at the start of each segment, and the total
    mutable std::vector<glm::vec3> direction_;  // each segment's unit direction
    mutable std::vector<glm::vec3> heading_;    // and its flat one
    std::vector<Waypoint> points_;
    std::vector<std::size_t> marked_;
    mutable std::uint64_t frame_ = ~0ull;
    mutable bool stale_ = true;          // the points changed since the world points were made
    mutable hw::LocalPoseChain placed_;  // the placement the world points were made with
};

}  // namespace highwire
