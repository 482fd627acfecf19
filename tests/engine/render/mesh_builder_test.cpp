/*
 * Builds solids with MeshBuilder and checks the geometry of the resulting meshes: triangle counts,
 * winding, normals, the slope of the ramp, and what Append does to positions, colours and indices.
 * The meshes are read as triangle lists, three indices per triangle into parallel vertex arrays.
 */
#include "engine/render/mesh_builder.h"

#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace hw {
namespace {

struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    glm::vec3 inside;  // a point inside the closed solid
    // Exact count, caps included: the 10-sided wheel has 20 for its side and 10 for each cap, 40
    // in all. The 8-sided cone comes to a point, so it has 8 side triangles and 8 in its base.
    size_t triangles;
};

glm::vec4 Red{1, 0, 0, 1};

// Every face of a closed convex solid must face away from its inside, with the stored normal
// agreeing with the winding, or lighting and back-face culling break.
TEST(MeshBuilder, ClosedShapesFaceOutwardWithMatchingNormals) {
    const glm::quat tilt = glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 2, 0.5f)));
    const std::vector<ShapeCase> cases = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3}, {2, 1, 4}, Red);
         },
         {1, 2, 3},
         12},
        {"tilted box",
         [&](MeshBuilder& b) {
             b.Box({0, 0, 0}, {1, 3, 2}, Red, tilt);
         },
         {0, 0, 0},
         12},
        {"ramp",
         [](MeshBuilder& b) {
             b.Wedge({0, 0, 0}, {4, 2, 6}, Red);
         },
         {0, 0.4f, 0.5f},
         8},
        {"raised ramp",
         [](MeshBuilder& b) {
             b.Wedge({0, 0, 0}, {4, 2, 6}, Red, 0.5f);
         },
         {0, 0.5f, 0},
         12},
        {"wheel",
         [](MeshBuilder& b) {
             b.Cylinder({0, 0.3f, 0}, 0.3f, 0.2f, 10, Red, Red);
         },
         {0, 0.3f, 0},
         40},
        {"cone",
         [](MeshBuilder& b) {
             b.Cone({0, 0, 0}, 1, 0, 2, 8, Red);
         },
         {0, 0.5f, 0},
         16},
        {"frustum",
         [](MeshBuilder& b) {
             b.Cone({0, 0, 0}, 1, 0.5f, 2, 8, Red);
         },
         {0, 1, 0},
         32},
        {"sphere",
         [](MeshBuilder& b) {
             b.Sphere({0, 5, 0}, 1, 2, Red);
         },
         {0, 5, 0},
         128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.build(b);
        const MeshPtr m = b.Build(c.name);
        // These are ASSERTs because the loop below indexes the arrays: one index must be valid in
        // each of them.
        ASSERT_EQ(m->triangleCount(), c.triangles);
        ASSERT_EQ(m->positions.size(), m->normals.size());
        ASSERT_EQ(m->positions.size(), m->colors.size());
        ASSERT_EQ(m->positions.size(), m->uvs.size());
        for (size_t t = 0; t < m->triangleCount(); ++t) {
            const glm::vec3 a = m->positions[m->indices[t * 3]], bb = m->positions[m->indices[t * 3 + 1]],
                            cc = m->positions[m->indices[t * 3 + 2]];
            // A triangle without area gives a NaN here, and the comparison below then fails, so
            // degenerate triangles are caught as well.
            const glm::vec3 winding = glm::normalize(glm::cross(bb - a, cc - a));
            const glm::vec3 n = m->normals[m->indices[t * 3]];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // 0.999 allows about 2.5 degrees between the stored normal and the winding.
            EXPECT_GT(glm::dot(winding, n), 0.999f) << "triangle " << t;
            // The inside point must lie behind each face. For the first box the +x face is at x =
            // 2 and the inside at x = 1, so the product is 1; a face turned inwards would give -1.
            EXPECT_GT(glm::dot(n, (a + bb + cc) / 3.0f - c.inside), 0.0f) << "triangle " << t;
        }
    }
}

TEST(MeshBuilder, RampRisesTowardsPlusZ) {
    MeshBuilder b;
    b.Wedge({0, 0, 0}, {4, 2, 6}, Red, 0.5f);
    const MeshPtr m = b.Build("ramp");
    for (const glm::vec3& p : m->positions) {
        // Vertices on the ground say nothing about the slope.
        if (p.y <= 0.0f) continue;
        // The low end stands at the lip height 0.5 and the high end at the full height 2.
        EXPECT_NEAR(p.y, p.z < 0 ? 0.5f : 2.0f, 1e-5f);
    }
}

TEST(MeshBuilder, AppendPlacesTintsAndOffsetsIndices) {
    MeshBuilder part;
    part.Box({0, 0, 0}, {1, 1, 1}, glm::vec4(0.5f, 1, 1, 1));
    const MeshPtr box = part.Build("part");

    MeshBuilder merged;
    merged.Box({0, 0, 0}, {1, 1, 1}, Red);
    // Set after the first box, so that box stays at the origin and only the appended part moves.
    merged.SetTransform(glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    merged.Append(*box, glm::scale(glm::mat4(1.0f), {2, 2, 2}), glm::vec4(1, 0, 0, 1));
    const MeshPtr m = merged.Build("merged");

    ASSERT_EQ(m->triangleCount(), 24u);
    // The first box has as many vertices as the part, so the appended ones start at that count.
    // Scaling comes before moving: x of ±0.5 becomes ±1, then 9 or 11. The other order would give
    // 19 or 21.
    for (size_t i = box->positions.size(); i < m->positions.size(); ++i) {
        EXPECT_NEAR(std::abs(m->positions[i].x - 10.0f), 1.0f, 1e-5f);
        // The tint multiplies the part's own colour per channel: (0.5, 1, 1, 1) times (1, 0, 0,
        // 1).
        EXPECT_EQ(m->colors[i], glm::vec4(0.5f, 0, 0, 1));
    }
    // The first box takes 12 x 3 = 36 indices and, with no vertex shared between triangles, 36
    // vertices, so the part's indices must be shifted by 36.
    for (size_t i = 36; i < m->indices.size(); ++i) EXPECT_GE(m->indices[i], 36u);
    EXPECT_EQ(m->version, 1u);
}

}  // namespace
}  // namespace hw
