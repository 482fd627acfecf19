#pragma once
#include <glm/glm.hpp>

namespace hw {

// Where a moving ball first touches a triangle.
struct SphereTriangleHit {
    float fraction = 1.0f;   // of the sweep, 0..1
    glm::vec3 point{0.0f};   // on the triangle
    glm::vec3 normal{0.0f};  // from the triangle towards the ball's centre at contact
};

// A triangle's plane as the sweep works it out: kept beside a mesh, it is not worked out again for
// every ball that passes.
struct TrianglePlane {
    glm::dvec3 normal{0.0};  // (b - a) x (c - a)
    glm::dvec3 unit{0.0};    // the normal made unit; zero for a triangle without area
    double area2 = -1;       // the normal's squared length; below zero while not worked out
    bool made() const { return area2 >= 0; }
};

/// The plane of triangle a, b, c, as SweepSphereTriangle works it out.
TrianglePlane PlaneOf(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

/// A ball of `radius` whose centre moves from `from` by `motion` against the triangle a, b, c (either
/// face). Closed form: the face, the three edges as cylinders and the three corners as balls. A ball
/// that already touches counts at fraction 0 only while it moves in against the triangle, as Bullet's
/// own sweep reports it. Returns false without a contact within the sweep, or when it comes no
/// earlier than `maxFraction`.
bool SweepSphereTriangle(const glm::vec3& from, const glm::vec3& motion, float radius, const glm::vec3& a,
                         const glm::vec3& b, const glm::vec3& c, float maxFraction, SphereTriangleHit& hit);
/// The same, with the triangle's plane from PlaneOf(a, b, c): the same answer, bit for bit.
bool SweepSphereTriangle(const glm::vec3& from, const glm::vec3& motion, float radius, const glm::vec3& a,
                         const glm::vec3& b, const glm::vec3& c, const TrianglePlane& plane,
                         float maxFraction, SphereTriangleHit& hit);

namespace detail {
/// The same sweep without passing over edges and corners out of the ball's reach: what the screen is
/// held to, bit for bit.
bool SweepSphereTriangleUnscreened(const glm::vec3& from, const glm::vec3& motion, float radius,
                                   const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                   float maxFraction, SphereTriangleHit& hit);
}  // namespace detail

/// The point of triangle a, b, c nearest to p.
glm::vec3 ClosestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                 const glm::vec3& c);

}  // namespace hw
