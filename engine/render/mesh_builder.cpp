/*
 * Builds triangle meshes out of simple solids, flat sheets and other meshes. The shapes work out
 * their corners in local space, turn each face outward and pass it through Quad or Triangle, which
 * apply the current transform and add the vertices. Shapes with a placement of their own set a
 * combined transform while they run and put the caller's back before returning. Build hands out a
 * copy of what has been gathered so far.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace hw {

namespace {
// Drops the axis the normal points along most and uses the other two coordinates as uv, so a
// texture spans one unit whatever the size of the face. Ties go to y, then x. A normal of (0.8,
// 0.6, 0) fails the y test and passes the x test, giving (p.z, p.y).
glm::vec2 ProjectUv(glm::vec3 p, glm::vec3 n) {
    const glm::vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x, p.z};
    if (a.x >= a.z) return {p.z, p.y};
    return {p.x, p.y};
}
}  // namespace

MeshBuilder& MeshBuilder::SetTransform(const glm::mat4& transform) {
    transform_ = transform;
    normalTransform_ = glm::transpose(glm::inverse(glm::mat3(transform)));
    return *this;
}

// Each corner gets a vertex of its own, never shared, so neighbouring faces keep separate normals
// and edges look sharp.
void MeshBuilder::Emit(glm::vec3 p, glm::vec3 n, glm::vec4 color) {
    mesh_.indices.push_back(static_cast<std::uint32_t>(mesh_.positions.size()));
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(color);
    mesh_.uvs.push_back(ProjectUv(p, n));
}

MeshBuilder& MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    a = glm::vec3(transform_ * glm::vec4(a, 1.0f));
    b = glm::vec3(transform_ * glm::vec4(b, 1.0f));
    c = glm::vec3(transform_ * glm::vec4(c, 1.0f));
    // The normal comes from the corners after the transform, so it stays right under uneven
    // scaling. Its side follows the order of the corners: counter-clockwise seen from the front.
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float len = glm::length(cross);
    // The length is twice the triangle's area; this also keeps the division below away from zero.
    // Legs of 1e-7 at a right angle give 1e-14 and are dropped.
    if (len < 1e-12f) return *this;  // degenerate: nothing to see
    const glm::vec3 n = cross / len;
    Emit(a, n, color);
    Emit(b, n, color);
    Emit(c, n, color);
    return *this;
}

// Corners must run around the outline in order, since the quad is split along the a-c diagonal. A
// quad with two merged corners loses only the empty half.
MeshBuilder& MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    Triangle(a, b, c, color);
    return Triangle(a, c, d, color);
}

namespace {
// Orders a convex polygon's corners so that its front faces away from a point inside the solid.
template <size_t N>
void FaceOutward(std::array<glm::vec3, N>& p, glm::vec3 inside) {
    // Takes the normal from the first three corners and compares it with the direction from the
    // inside point to the face's centre. Reversing the list flips the winding but keeps the
    // corners in order around the outline. The inside point must be in the same space as the
    // corners.
    const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    glm::vec3 center{0.0f};
    for (auto& v : p) center += v;
    center /= static_cast<float>(N);
    if (glm::dot(n, center - inside) < 0) std::reverse(p.begin(), p.end());
}

// Turns the shape about its own origin first, then moves it to the centre.
glm::mat4 Place(glm::vec3 center, glm::quat rotation) {
    return glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation);
}
}  // namespace

MeshBuilder& MeshBuilder::Box(glm::vec3 center, glm::vec3 size, glm::vec4 color, glm::quat rotation) {
    const glm::mat4 outer = transform_;
    // The shape's placement applies first and the caller's transform after it, so boxes built
    // under a moved parent follow the parent.
    SetTransform(outer * Place(center, rotation));
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes span the face. For size (2, 4, 6), h is (1, 2, 3); axis 0 with sign 1
        // gives n = (1, 0, 0), u = (0, 2, 0), v = (0, 0, 3) and a first corner of (1, -2, -3).
        const glm::vec3 u = axes[(axis + 1) % 3] * h;
        const glm::vec3 v = axes[(axis + 2) % 3] * h;
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * h * sign;
            std::array<glm::vec3, 4> q{n - u - v, n + u - v, n + u + v, n - u + v};
            FaceOutward(q, glm::vec3(0.0f));
            Quad(q[0], q[1], q[2], q[3], color);
        }
    }
    SetTransform(outer);
    return *this;
}

MeshBuilder& MeshBuilder::Wedge(glm::vec3 bottomCenter, glm::vec3 size, glm::vec4 color, float lowHeight,
                                glm::quat rotation) {
    const glm::mat4 outer = transform_;
    SetTransform(outer * Place(bottomCenter, rotation));
    // The low end is kept between the floor and the full height; size.y must not be negative, as
    // std::clamp needs ordered bounds.
    const float w = size.x * 0.5f, l = size.z * 0.5f, hi = size.y, lo = std::clamp(lowHeight, 0.0f, size.y);
    // Half the mean height, on the centre line, is below the slope: with hi = 2 and lo = 1 the
    // slope is at 1.5 there and this point at 0.75.
    const glm::vec3 inside{0.0f, (hi + lo) * 0.25f, 0.0f};
    // bottom corners b, top corners t; back is -z (low end), front is +z (high end)
    const glm::vec3 bbl{-w, 0, -l}, bbr{w, 0, -l}, bfl{-w, 0, l}, bfr{w, 0, l};
    const glm::vec3 tbl{-w, lo, -l}, tbr{w, lo, -l}, tfl{-w, hi, l}, tfr{w, hi, l};
    auto face = [&](std::array<glm::vec3, 4> q) {
        FaceOutward(q, inside);
        Quad(q[0], q[1], q[2], q[3], color);
    };
    face({bbl, bbr, bfr, bfl});
    face({tbl, tbr, tfr, tfl});
    face({bfl, bfr, tfr, tfl});
    if (lo > 1e-4f) face({bbl, bbr, tbr, tbl});
    // With no low end, the top back corners fall onto the bottom ones: the back face vanishes and
    // each side becomes a triangle.
    if (lo > 1e-4f) {
        face({bbl, bfl, tfl, tbl});
        face({bbr, bfr, tfr, tbr});
    } else {
        std::array<glm::vec3, 3> left{bbl, bfl, tfl}, right{bbr, bfr, tfr};
        FaceOutward(left, inside);
        FaceOutward(right, inside);
        Triangle(left[0], left[1], left[2], color);
        Triangle(right[0], right[1], right[2], color);
    }
    SetTransform(outer);
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(glm::vec3 center, float radius, float width, int segments,
                                   glm::vec4 sideColor, glm::vec4 capColor, glm::quat rotation) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    const glm::mat4 outer = transform_;
    SetTransform(outer * Place(center, rotation));
    const float hw = width * 0.5f;
    // The axis runs along x, so a wheel rolls along z without extra rotation. With 4 segments, i =
    // 1 is a quarter turn and gives (x, 0, radius).
    auto ring = [&](int i, float x) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(x, std::cos(a) * radius, std::sin(a) * radius);
    };
    for (int i = 0; i < segments; ++i) {
        std::array<glm::vec3, 4> side{ring(i, -hw), ring(i + 1, -hw), ring(i + 1, hw), ring(i, hw)};
        FaceOutward(side, glm::vec3(0.0f));
        Quad(side[0], side[1], side[2], side[3], sideColor);
        for (float x : {-hw, hw}) {
            std::array<glm::vec3, 3> cap{glm::vec3(x, 0, 0), ring(i, x), ring(i + 1, x)};
            FaceOutward(cap, glm::vec3(0.0f));
            Triangle(cap[0], cap[1], cap[2], capColor);
        }
    }
    SetTransform(outer);
    return *this;
}

MeshBuilder& MeshBuilder::Cone(glm::vec3 baseCenter, float baseRadius, float topRadius, float height,
                               int segments, glm::vec4 color, glm::quat rotation) {
    segments = std::max(segments, 3);
    const glm::mat4 outer = transform_;
    SetTransform(outer * Place(baseCenter, rotation));
    // Halfway up the axis, so that the base and the top both lie away from it.
    const glm::vec3 inside{0.0f, height * 0.5f, 0.0f};
    auto ring = [&](int i, float y, float r) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    for (int i = 0; i < segments; ++i) {
        // A top radius this small makes a pointed tip: one triangle per segment and no top cap.
        if (topRadius > 1e-4f) {
            std::array<glm::vec3, 4> side{ring(i, 0, baseRadius), ring(i + 1, 0, baseRadius),
                                          ring(i + 1, height, topRadius), ring(i, height, topRadius)};
            FaceOutward(side, inside);
            Quad(side[0], side[1], side[2], side[3], color);
            std::array<glm::vec3, 3> top{glm::vec3(0, height, 0), ring(i, height, topRadius),
                                         ring(i + 1, height, topRadius)};
            FaceOutward(top, inside);
            Triangle(top[0], top[1], top[2], color);
        } else {
            std::array<glm::vec3, 3> side{ring(i, 0, baseRadius), ring(i + 1, 0, baseRadius),
                                          glm::vec3(0, height, 0)};
            FaceOutward(side, inside);
            Triangle(side[0], side[1], side[2], color);
        }
        std::array<glm::vec3, 3> base{glm::vec3(0.0f), ring(i, 0, baseRadius), ring(i + 1, 0, baseRadius)};
        FaceOutward(base, inside);
        Triangle(base[0], base[1], base[2], color);
    }
    SetTransform(outer);
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(glm::vec3 center, float radius, int detail, glm::vec4 color) {
    struct Tri {
        glm::vec3 a, b, c;
    };
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    std::vector<Tri> tris{{x, y, z},  {y, -x, z},  {-x, -y, z},  {-y, x, z},
                          {y, x, -z}, {-x, y, -z}, {-y, -x, -z}, {x, -y, -z}};
    // Starts from an octahedron's 8 faces and splits each into four per pass: detail 2 gives 128
    // triangles. The cap of 4 limits a sphere to 2048.
    for (int d = 0; d < std::clamp(detail, 0, 4); ++d) {
        std::vector<Tri> next;
        for (const auto& t : tris) {
            // Normalizing pushes the edge midpoints out onto the unit sphere; without it the shape
            // would stay an octahedron.
            const glm::vec3 ab = glm::normalize(t.a + t.b), bc = glm::normalize(t.b + t.c),
                            ca = glm::normalize(t.c + t.a);
            next.push_back({t.a, ab, ca});
            next.push_back({ab, t.b, bc});
            next.push_back({ca, bc, t.c});
            next.push_back({ab, bc, ca});
        }
        tris = std::move(next);
    }
    for (const auto& t : tris) {
        std::array<glm::vec3, 3> p{center + t.a * radius, center + t.b * radius, center + t.c * radius};
        FaceOutward(p, center);
        Triangle(p[0], p[1], p[2], color);
    }
    return *this;
}

// One-sided, facing +y before the transform; size.y runs along z.
MeshBuilder& MeshBuilder::Plane(glm::vec3 center, glm::vec2 size, glm::vec4 color) {
    const float w = size.x * 0.5f, l = size.y * 0.5f;
    return Quad(center + glm::vec3(-w, 0, l), center + glm::vec3(w, 0, l), center + glm::vec3(w, 0, -l),
                center + glm::vec3(-w, 0, -l), color);
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const glm::mat4& transform, glm::vec4 tint) {
    // The mesh's own transform applies first, then the builder's.
    const glm::mat4 m = transform_ * transform;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling;
    // they are normalized afterwards because it can change their length.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Taken before any vertex is added, to shift the mesh's indices: after 24 existing vertices,
    // its index 2 becomes 26.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.positions[i], 1.0f));
        const glm::vec3 n =
            i < mesh.normals.size() ? glm::normalize(nm * mesh.normals[i]) : glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        // A tint with zero alpha means no tint, not transparent.
        if (tint.a > 0) c *= tint;
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(c);
        mesh_.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : ProjectUv(p, n));
    }
    for (auto index : mesh.indices) mesh_.indices.push_back(base + index);
    return *this;
}

// The mesh is a copy, so the builder can go on adding without changing meshes already built.
MeshPtr MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(mesh_);
    mesh->name = std::move(name);
    mesh->version = 1;
    return mesh;
}

// Keeps the name, but the version restarts at 1 whatever the source had.
Mesh TransformedMesh(const Mesh& mesh, const glm::mat4& transform) {
    MeshBuilder b;
    b.Append(mesh, transform);
    Mesh out = *b.Build(mesh.name);
    return out;
}

}  // namespace hw
