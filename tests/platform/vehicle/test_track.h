#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/mesh.h"
#include "engine/physics/collider.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire::testing {

// One cross-section of a test road.
struct RoadSample {
    glm::vec3 position{0.0f};  // centre line
    float bankDegrees = 0.0f;  // positive tilts the right edge down
    float width = 12.0f;
    bool gapAfter = false;  // no road from here to the next sample
};

// A road ribbon through the samples, as a triangle mesh.
inline hw::MeshPtr RoadMesh(const std::vector<RoadSample>& samples, bool closed) {
    auto mesh = std::make_shared<hw::Mesh>();
    mesh->name = "road";
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 prev = samples[(i + n - 1) % n].position, next = samples[(i + 1) % n].position;
        glm::vec3 tangent = (!closed && i == 0)       ? next - samples[i].position
                            : (!closed && i == n - 1) ? samples[i].position - prev
                                                      : next - prev;
        tangent.y = 0;
        tangent = glm::normalize(tangent);
        const glm::vec3 flatRight = glm::normalize(glm::cross(glm::vec3(0, 1, 0), tangent));
        const float bank = glm::radians(samples[i].bankDegrees);
        const glm::vec3 right = flatRight * std::cos(bank) - glm::vec3(0, 1, 0) * std::sin(bank);
        mesh->positions.push_back(samples[i].position - right * (samples[i].width * 0.5f));
        mesh->positions.push_back(samples[i].position + right * (samples[i].width * 0.5f));
    }
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        if (samples[i].gapAfter) continue;
        const auto a = static_cast<std::uint32_t>(2 * i), b = static_cast<std::uint32_t>(2 * ((i + 1) % n));
        // Wound so the face normal points up.
        mesh->indices.insert(mesh->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    return mesh;
}

inline hw::GameObject& AddRoad(hw::Engine& engine, const std::vector<RoadSample>& samples, bool closed,
                               const char* name = "Track") {
    auto& track = engine.CreateObject(name);
    track.AddComponent<hw::MeshCollider>().mesh = RoadMesh(samples, closed);
    return track;
}

// A flat square of road, `size` metres across, centred on the origin at a height.
inline hw::GameObject& AddPad(hw::Engine& engine, float size, float y = 0.0f, int cells = 40) {
    auto mesh = std::make_shared<hw::Mesh>();
    mesh->name = "pad";
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->positions.push_back({-size / 2 + x * step, y, -size / 2 + z * step});
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const auto i = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    auto& pad = engine.CreateObject("Pad");
    pad.AddComponent<hw::MeshCollider>().mesh = mesh;
    return pad;
}

// A straight along +z from z0 to z1 at a height, sampled every `step` metres.
inline void Straight(std::vector<RoadSample>& out, float x, float z0, float z1, float y, float step = 4.0f) {
    for (float z = z0; z < z1 - 1e-3f; z += step) out.push_back({{x, y, z}});
}

// The AI test loop: an oval at 10 m height with banked ends, a jump over a gap on the back straight and a
// flat kink. Drives counter-clockwise seen from above: +z on the right side (x = 40), -z on the left.
struct LoopTrack {
    std::vector<RoadSample> samples;
    std::vector<Waypoint> waypoints;
    float height = 10.0f;
    float gapStart = 0, gapEnd = 0;  // z of the jump gap on the back straight

    LoopTrack() {
        const float r = 40.0f, straight = 160.0f, h = height;
        // Right straight: x = r, z from 0 to straight, with a gentle kink left and back.
        for (float z = 0; z < straight; z += 4.0f) {
            const float kink = z > 60 && z < 100 ? 4.0f * std::sin((z - 60) / 40.0f * 3.14159265f) : 0.0f;
            samples.push_back({{r - kink, h, z}});
            waypoints.push_back({{r - kink, h, z}});
        }
        // Far curve around (0, straight), banked 12 degrees into the turn.
        for (int i = 0; i < 24; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / 24.0f;
            const glm::vec3 p{r * std::cos(a), h, straight + r * std::sin(a)};
            samples.push_back({p, -12.0f});
            waypoints.push_back({p});
        }
        // Back straight: x = -r, z from straight down to 0, with a ramp, a gap and a landing.
        for (float z = straight; z > 0; z -= 4.0f) {
            float y = h;
            const float rampStart = 110, rampTop = 94, gap0 = 94, gap1 = 80, landEnd = 64;
            if (z <= rampStart && z > rampTop) y = h + (rampStart - z) * 0.14f;  // about 8 degrees up
            if (z <= rampTop && z > gap1) y = h + (rampStart - rampTop) * 0.14f;
            if (z <= gap1 && z > landEnd) y = h + (z - landEnd) / (gap1 - landEnd) * 1.5f;
            RoadSample s{{-r, y, z}};
            s.gapAfter = z <= gap0 + 0.1f && z > gap1 + 0.1f;
            samples.push_back(s);
            Waypoint w{{-r, y, z}};
            if (std::abs(z - (rampStart + 2.0f)) < 0.5f) {
                w.jump = true;
                w.speedHint = 24.0f;
            }
            waypoints.push_back(w);
            gapStart = gap0;
            gapEnd = gap1;
        }
        // Near curve around (0, 0), banked.
        for (int i = 0; i < 24; ++i) {
            const float a = 3.14159265f + 3.14159265f * static_cast<float>(i) / 24.0f;
            const glm::vec3 p{r * std::cos(a), h, r * std::sin(a)};
            samples.push_back({p, -12.0f});
            waypoints.push_back({p});
        }
    }
};

}  // namespace highwire::testing
