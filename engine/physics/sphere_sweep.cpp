#include "engine/physics/sphere_sweep.h"

#include <cmath>

namespace hw {

namespace {

using Vec = glm::dvec3;

// How much wider than it is a ball's reach is taken, against the sizes involved: a few millimetres for
// a wheel among triangles of some metres.
constexpr double kReachMargin = 1e-4;

// Never less than the vector's length.
double Norm1(const Vec& v) {
    return std::abs(v.x) + std::abs(v.y) + std::abs(v.z);
}

Vec Closest(const Vec& p, const Vec& a, const Vec& b, const Vec& c) {
    // By the Voronoi regions of the corners, the edges and the face.
    const Vec ab = b - a, ac = c - a, ap = p - a;
    const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec bp = p - b;
    const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec cp = p - c;
    const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

bool InsideTriangle(const Vec& p, const Vec& a, const Vec& b, const Vec& c, const Vec& n) {
    return glm::dot(glm::cross(b - a, p - a), n) >= 0 && glm::dot(glm::cross(c - b, p - b), n) >= 0 &&
           glm::dot(glm::cross(a - c, p - c), n) >= 0;
}

// The first t >= 0 at which |m + d t| = r, for a start outside the ball.
bool EnterBall(const Vec& m, const Vec& d, double r, double& t) {
    const double a = glm::dot(d, d), b = glm::dot(m, d), c = glm::dot(m, m) - r * r;
    if (a <= 0 || b >= 0) return false;
    const double disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0;
}

}  // namespace

glm::vec3 ClosestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                 const glm::vec3& c) {
    return glm::vec3(Closest(Vec(p), Vec(a), Vec(b), Vec(c)));
}

TrianglePlane PlaneOf(const glm::vec3& aF, const glm::vec3& bF, const glm::vec3& cF) {
    const Vec a(aF), b(bF), c(cF);
    TrianglePlane plane;
    plane.normal = glm::cross(b - a, c - a);
    plane.area2 = glm::dot(plane.normal, plane.normal);
    if (plane.area2 > 0) plane.unit = plane.normal / std::sqrt(plane.area2);
    return plane;
}

namespace {

// The sweep; `screen` passes over the edges and corners of a triangle the ball cannot reach in time.
bool Sweep(const glm::vec3& fromF, const glm::vec3& motionF, float radius, const glm::vec3& aF,
           const glm::vec3& bF, const glm::vec3& cF, const TrianglePlane& plane, float maxFraction,
           SphereTriangleHit& hit, bool screen) {
    const Vec from(fromF), d(motionF), a(aF), b(bF), c(cF);
    const double r = radius;
    const Vec& n = plane.normal;
    const double area2 = plane.area2;

    // The plane first: most triangles under a sweep are met on their face or not at all.
    Vec unit(0.0);
    double s0 = 0, approach = 0;
    if (area2 > 0) {
        unit = plane.unit;
        s0 = glm::dot(from - a, unit);
        if (s0 < 0) unit = -unit, s0 = -s0;  // from the side the ball is on
        approach = -glm::dot(d, unit);
        if (s0 > r && s0 - r >= std::max(approach, 0.0) * maxFraction) return false;  // never near the plane
    }

    // Already touching: a hit at the start while moving in, none while moving out.
    if (area2 <= 0 || s0 <= r) {
        const Vec q0 = Closest(from, a, b, c);
        const Vec off0 = from - q0;
        const double dist0 = glm::length(off0);
        if (dist0 <= r) {
            Vec normal = dist0 > 1e-9 ? off0 / dist0 : Vec(0.0);
            if (dist0 <= 1e-9) {
                if (area2 <= 0) return false;
                normal = glm::dot(unit, d) > 0 ? -unit : unit;
            }
            if (glm::dot(normal, d) >= 0 || maxFraction <= 0) return false;
            hit.fraction = 0.0f;
            hit.point = glm::vec3(q0);
            hit.normal = glm::vec3(normal);
            return true;
        }
    }

    // The face: reaching the plane inside the triangle is the first contact of all.
    if (area2 > 0 && approach > 0 && s0 > r) {
        const double t = (s0 - r) / approach;
        const Vec onPlane = from + d * t - unit * r;
        if (t < maxFraction && InsideTriangle(onPlane, a, b, c, n)) {
            hit.fraction = static_cast<float>(t);
            hit.point = glm::vec3(onPlane);
            hit.normal = glm::vec3(unit);
            return true;
        }
    }

    // The edges and corners lie in the plane: none is touched before the ball comes within its radius
    // of it, at `near`, and from there on the ball's distance to the triangle shrinks no faster than
    // the ball moves. A ball then still out of reach cannot touch one before maxFraction. The reach is
    // taken wider by far more than the rounding of the closed forms below, which for a grazing touch
    // comes to about the square root of a double's precision.
    if (screen && area2 > 0) {
        const double speed = glm::length(d);
        const double near = s0 > r ? (s0 - r) / approach : 0.0;  // approach > 0 past the plane test
        // Just before `near` the ball runs within a hair of the plane; that stretch is reach too.
        const double margin = kReachMargin * (r + Norm1(d) + Norm1(from - a) + Norm1(b - a) + Norm1(c - a));
        const double hair = approach > 0 ? std::min(near, margin / approach) : near;
        const double reach = r + speed * (std::max(maxFraction - near, 0.0) + hair) + margin;
        const Vec centre = from + d * near;
        const Vec gap = centre - Closest(centre, a, b, c);
        if (glm::dot(gap, gap) > reach * reach) return false;
    }

    double best = maxFraction;
    bool found = false;
    Vec bestPoint(0.0);
    auto take = [&](double t, const Vec& point) {
        if (t < 0 || t >= best) return;
        best = t;
        bestPoint = point;
        found = true;
    };

    // The edges, as cylinders of the ball's radius; their ends belong to the corners.
    const Vec corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const Vec p = corners[i], e = corners[(i + 1) % 3] - p, m = from - p;
        const double ee = glm::dot(e, e);
        if (ee <= 0) continue;
        const double md = glm::dot(m, e), nd = glm::dot(d, e);
        const double qa = ee * glm::dot(d, d) - nd * nd;
        if (qa <= 1e-12 * ee) continue;  // along the edge: the corners meet it first
        const double qb = ee * glm::dot(m, d) - md * nd;
        const double qc = ee * (glm::dot(m, m) - r * r) - md * md;
        const double disc = qb * qb - qa * qc;
        if (disc < 0) continue;
        const double t = (-qb - std::sqrt(disc)) / qa;
        if (t < 0 || t >= best) continue;
        const double s = (md + t * nd) / ee;
        if (s >= 0 && s <= 1) take(t, p + e * s);
    }
    for (const Vec& corner : corners) {
        double t;
        if (EnterBall(from - corner, d, r, t)) take(t, corner);
    }
    if (!found) return false;
    const Vec centre = from + d * best;
    Vec normal = centre - bestPoint;
    const double len = glm::length(normal);
    normal = len > 1e-12 ? normal / len : -glm::normalize(d);
    hit.fraction = static_cast<float>(best);
    hit.point = glm::vec3(bestPoint);
    hit.normal = glm::vec3(normal);
    return true;
}

}  // namespace

bool SweepSphereTriangle(const glm::vec3& from, const glm::vec3& motion, float radius, const glm::vec3& a,
                         const glm::vec3& b, const glm::vec3& c, float maxFraction, SphereTriangleHit& hit) {
    return Sweep(from, motion, radius, a, b, c, PlaneOf(a, b, c), maxFraction, hit, true);
}

bool SweepSphereTriangle(const glm::vec3& from, const glm::vec3& motion, float radius, const glm::vec3& a,
                         const glm::vec3& b, const glm::vec3& c, const TrianglePlane& plane,
                         float maxFraction, SphereTriangleHit& hit) {
    return Sweep(from, motion, radius, a, b, c, plane, maxFraction, hit, true);
}

namespace detail {

bool SweepSphereTriangleUnscreened(const glm::vec3& from, const glm::vec3& motion, float radius,
                                   const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                   float maxFraction, SphereTriangleHit& hit) {
    return Sweep(from, motion, radius, a, b, c, PlaneOf(a, b, c), maxFraction, hit, false);
}

}  // namespace detail

}  // namespace hw
