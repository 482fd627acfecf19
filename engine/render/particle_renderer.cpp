/*
 * Expands each visible particle into two world-space triangles and blends them over what is
 * already drawn. Init has to succeed before Render is called. Render takes the camera axes from
 * the view matrix, then has Build refill vertices_ for one system, uploads it to the single shared
 * buffer and draws it before the next system overwrites it. Particles are tested against depth but
 * do not write it.
 */
#include "engine/render/particle_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/particle_system.h"
#include "engine/render/shaders.h"

namespace hw {

ParticleRenderer::~ParticleRenderer() {
    // Both names are still 0 if Init never ran or its shader failed to build, and then there is
    // nothing to delete.
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ParticleRenderer::Init() {
    if (!program_.Build("particles", shaders::ParticleVertex, shaders::ParticleFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records the layout together with the buffer bound at this moment, so both
    // are bound before this call.
    SetFloatAttributes(
        static_cast<GLsizei>(sizeof(Vertex)),
        {{3, offsetof(Vertex, position)}, {4, offsetof(Vertex, color)}, {2, offsetof(Vertex, uv)}});
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::Build(const ParticleSystem& ps, const glm::vec3& right, const glm::vec3& up,
                             const glm::vec3& cameraPos) {
    vertices_.clear();
    // World-space particles already hold world positions; the others still need the object's
    // transform, so moving the object carries them along.
    const glm::mat4 world = ps.worldSpace ? glm::mat4(1.0f) : ps.transform().localToWorld();
    const glm::mat3 basis(world);
    // a and b are half-extents from the centre c, so the card measures 2a by 2b. The corners are
    // shared by two triangles but written out as six vertices, because drawing uses no index
    // buffer.
    auto quad = [&](glm::vec3 c, glm::vec3 a, glm::vec3 b, const glm::vec4& color) {
        const Vertex v0{c - a - b, color, {0, 0}}, v1{c + a - b, color, {1, 0}}, v2{c + a + b, color, {1, 1}},
            v3{c - a + b, color, {0, 1}};
        vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
    };
    for (const Particle& p : ps.particles()) {
        const glm::vec3 pos = glm::vec3(world * glm::vec4(p.position, 1.0f));
        const glm::vec4 color = ps.ColorOf(p);
        const float half = ps.SizeOf(p) * 0.5f;
        if (color.a <= 0.002f || half <= 0) continue;
        switch (ps.renderMode) {
            case ParticleRenderMode::Billboard: {
                const float c = std::cos(p.rotation), s = std::sin(p.rotation);
                // Turns the camera's right and up axes by the particle's rotation, so the card
                // spins in the view plane and keeps facing the camera.
                quad(pos, (right * c + up * s) * half, (up * c - right * s) * half, color);
                break;
            }
            case ParticleRenderMode::Flake: {
                // A paper card turning about its own axis: it flashes edge-on and face-on as it falls.
                const glm::vec3 axis = glm::normalize(basis * p.axis);
                glm::vec3 side = glm::cross(axis, glm::vec3(0, 1, 0));
                // An axis close to vertical makes the cross product with +y vanish, and
                // normalizing that would give NaN, so a fixed side takes over.
                if (glm::dot(side, side) < 1e-4f) side = glm::vec3(1, 0, 0);
                side = glm::normalize(side);
                const glm::vec3 other = glm::cross(axis, side);
                const glm::vec3 turn = side * std::cos(p.rotation) + other * std::sin(p.rotation);
                quad(pos, axis * half, turn * half * 0.6f, color);
                break;
            }
            case ParticleRenderMode::Stretched: {
                const glm::vec3 v = basis * p.velocity;
                const float speed = glm::length(v);
                const glm::vec3 dir = speed > 1e-4f ? v / speed : up;
                // At speed 10 with lengthScale 0.05 and size 0.2 the streak is 0.5 + 0.2 = 0.7
                // long. A particle at rest becomes a square card of its own size.
                const float length = speed * ps.lengthScale + half * 2;
                // Perpendicular to both the motion and the line to the camera, so the streak shows
                // its broad side. Flying straight at the camera leaves no such direction, hence
                // the fallback to right.
                glm::vec3 side = glm::cross(dir, cameraPos - pos);
                side = glm::dot(side, side) > 1e-8f ? glm::normalize(side) : right;
                // The centre lies half a length behind the particle, which puts the head of the
                // streak at its position and the tail behind it.
                quad(pos - dir * length * 0.5f, dir * length * 0.5f, side * half, color);
                break;
            }
        }
    }
}

void ParticleRenderer::Render(std::vector<ParticleSystem*> systems, const glm::mat4& view,
                              const glm::mat4& viewProj, const glm::vec3& cameraPos, RenderStats& stats) {
    if (systems.empty()) return;
    std::sort(systems.begin(), systems.end(), [&](ParticleSystem* a, ParticleSystem* b) {
        return glm::length(a->transform().position() - cameraPos) >
               glm::length(b->transform().position() - cameraPos);
    });
    // glm indexes by column, so these pick the first two rows of the view rotation, which are the
    // camera's right and up in world space.
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    program_.Use();
    program_.Set("uViewProj", viewProj);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Cards overlap and are partly transparent; writing depth would let a near one hide those
    // drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (ParticleSystem* ps : systems) {
        Build(*ps, right, up, cameraPos);
        if (vertices_.empty()) continue;
        // Both modes use ZERO, ONE for alpha, so the target's alpha stays as it was.
        if (ps->blend == ParticleBlend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        program_.Set("uRound", ps->renderMode == ParticleRenderMode::Flake ? 0.0f : 1.0f);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<long>(vertices_.size() / 3);
        // Six vertices make one card, so particles that Build skipped are not counted.
        stats.particles += static_cast<int>(vertices_.size() / 6);
    }
    glBindVertexArray(0);
    // Clearing the depth buffer obeys this mask too, so leaving it off would break later clears.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace hw
