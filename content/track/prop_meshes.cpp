/*
 * Builds the course's props as low-poly meshes, mostly out of coloured boxes given by centre and
 * full size. Each function fills a builder of its own and returns what it builds, so calls share
 * no state beyond the colour constants and may come in any order. Striped parts pick a whole
 * number of stripes from the width, then divide the width by it, so the stripes fill it exactly.
 */
#include "content/track/prop_meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.h"

namespace highwire {

namespace {
constexpr glm::vec4 White{0.96f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 Black{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 Yellow{1.0f, 0.82f, 0.08f, 1.0f};
constexpr glm::vec4 Steel{0.55f, 0.58f, 0.64f, 1.0f};
constexpr glm::vec4 Red{0.90f, 0.14f, 0.14f, 1.0f};
}  // namespace

// The post centres stand 0.6 m outside the deck edge and the posts are 0.6 m thick, which leaves
// 0.3 m free beside the deck: a 12 m deck has them at x = -6.6 and 6.6.
hw::MeshPtr GateMesh(float width, glm::vec4 color, bool chequered) {
    hw::MeshBuilder b;
    const float half = width * 0.5f + 0.6f;
    const float height = 6.0f;
    b.Box({-half, height * 0.5f, 0}, {0.6f, height, 0.6f}, color);
    b.Box({half, height * 0.5f, 0}, {0.6f, height, 0.6f}, color);
    if (chequered) {
        const int squares = std::max(4, static_cast<int>(width / 1.0f));
        const float w = (half * 2.0f) / squares;
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < squares; ++i)
                b.Box({-half + w * (i + 0.5f), height - 0.4f - row * 0.8f, 0}, {w, 0.8f, 0.3f},
                      (i + row) % 2 == 0 ? White : Black);
    } else {
        b.Box({0, height - 0.6f, 0}, {half * 2.0f, 1.2f, 0.4f}, color);
        // The banner's near face is at z = -0.2, so this plate stands 0.045 m out of it, towards a
        // car coming along +z.
        b.Box({0, height - 0.6f, -0.22f}, {half * 1.2f, 0.5f, 0.05f}, White);
    }
    return b.Build("Gate");
}

hw::MeshPtr GiftMesh() {
    hw::MeshBuilder b;
    const glm::vec4 paper{0.85f, 0.2f, 0.75f, 1.0f};
    b.Box({0, 0, 0}, {1.2f, 1.0f, 1.2f}, paper);
    b.Box({0, 0, 0}, {1.24f, 1.04f, 0.25f}, Yellow);
    b.Box({0, 0, 0}, {0.25f, 1.04f, 1.24f}, Yellow);
    b.Box({0, 0.6f, 0}, {0.5f, 0.2f, 0.5f}, Yellow, glm::angleAxis(0.785f, glm::vec3(0, 1, 0)));
    return b.Build("Gift");
}

hw::MeshPtr GantryMesh(float width, float height, glm::vec4 color) {
    hw::MeshBuilder b;
    const float half = width * 0.5f + 0.8f;
    b.Box({-half, height * 0.5f, 0}, {0.8f, height, 0.8f}, color);
    b.Box({half, height * 0.5f, 0}, {0.8f, height, 0.8f}, color);
    b.Box({0, height + 0.4f, 0}, {half * 2.0f + 0.8f, 0.8f, 0.9f}, color);
    return b.Build("Gantry");
}

hw::MeshPtr PressHeadMesh(glm::vec3 size) {
    hw::MeshBuilder b;
    // Shortened by 0.3 and raised by 0.15 to leave the lowest 0.3 m to the stripes: with size.y =
    // 2 the steel spans -0.7 to 1 and the stripes -1 to -0.7.
    b.Box({0, 0.15f, 0}, {size.x, size.y - 0.3f, size.z}, Steel);
    const int stripes = std::max(4, static_cast<int>(size.x / 1.0f));
    const float w = size.x / stripes;
    for (int i = 0; i < stripes; ++i)
        b.Box({-size.x * 0.5f + w * (i + 0.5f), -size.y * 0.5f + 0.15f, 0}, {w, 0.3f, size.z + 0.02f},
              i % 2 == 0 ? Yellow : Black);
    b.Box({0, size.y * 0.5f + 1.5f, 0}, {0.9f, 3.0f, 0.9f}, Steel);  // the piston
    return b.Build("PressHead");
}

hw::MeshPtr HammerMesh(float length, glm::vec3 headSize) {
    hw::MeshBuilder b;
    b.Box({0, -length * 0.5f, 0}, {0.4f, length, 0.4f}, Steel);
    b.Box({0, -length, 0}, headSize, Red);
    b.Box({0, -length, 0}, {headSize.x + 0.05f, headSize.y * 0.25f, headSize.z + 0.05f}, Yellow);
    b.Cylinder({0, 0, 0}, 0.45f, 0.9f, 10, Steel, Black, glm::angleAxis(1.5708f, glm::vec3(0, 1, 0)));
    return b.Build("Hammer");
}

hw::MeshPtr BarrierMesh(glm::vec3 size) {
    hw::MeshBuilder b;
    const int stripes = std::max(4, static_cast<int>(size.x / 1.2f));
    const float w = size.x / stripes;
    for (int i = 0; i < stripes; ++i)
        b.Box({-size.x * 0.5f + w * (i + 0.5f), size.y * 0.5f, 0}, {w, size.y, size.z},
              i % 2 == 0 ? Red : White);
    return b.Build("Barrier");
}

hw::MeshPtr PlatformMesh(glm::vec3 size) {
    hw::MeshBuilder b;
    b.Box({0, -size.y * 0.5f, 0}, size, glm::vec4(0.35f, 0.36f, 0.42f, 1.0f));
    const int n = std::max(2, static_cast<int>(size.z / 2.0f));
    const float l = size.z / n;
    // The blocks are 0.02 m thick and rest on the deck top, their outer sides flush with its
    // edges.
    for (int i = 0; i < n; ++i)
        for (float x : {-size.x * 0.5f + 0.35f, size.x * 0.5f - 0.35f})
            b.Box({x, 0.01f, -size.z * 0.5f + l * (i + 0.5f)}, {0.7f, 0.02f, l}, i % 2 == 0 ? Yellow : Black);
    return b.Build("Platform");
}

hw::MeshPtr LampMesh() {
    hw::MeshBuilder b;
    b.Sphere({0, 0, 0}, 0.45f, 1, White);
    return b.Build("Lamp");
}

hw::MeshPtr SpeedPadMesh(float width, float length) {
    hw::MeshBuilder b;
    const glm::vec4 glow{0.2f, 0.9f, 1.0f, 1.0f};
    const float half = width * 0.5f - 1.0f;
    // A chevron is 2 m long and the next starts 3 m on; the test keeps its tip inside the zone. A
    // length of 8 gives two, at z = 1 and 4, and 3 or less gives none.
    for (float z = 1.0f; z + 2.0f < length; z += 3.0f) {
        const glm::vec3 tip(0, 0.03f, z + 2.0f), inner(0, 0.03f, z + 1.0f);
        const glm::vec3 l0(-half, 0.03f, z), l1(-half + 1.0f, 0.03f, z - 0.0f);
        const glm::vec3 r0(half, 0.03f, z), r1(half - 1.0f, 0.03f, z);
        // The right arm lists its corners in mirrored order, so that its triangles face up like
        // those of the left arm.
        b.Triangle(l0, tip, inner, glow).Triangle(l0, inner, l1, glow);
        b.Triangle(r0, r1, inner, glow).Triangle(r0, inner, tip, glow);
    }
    return b.Build("SpeedPad");
}

}  // namespace highwire
