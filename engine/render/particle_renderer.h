#pragma once
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl_program.h"
#include "engine/render/render_stats.h"

namespace hw {

class ParticleSystem;

// Draws particle systems as camera-facing cards built on the CPU each frame, one call per system,
// farthest system first.
class ParticleRenderer {
  public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init();
    void Render(std::vector<ParticleSystem*> systems, const glm::mat4& view, const glm::mat4& viewProj,
                const glm::vec3& cameraPos, RenderStats& stats);

  private:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec2 uv;
    };
    void Build(const ParticleSystem& ps, const glm::vec3& right, const glm::vec3& up,
               const glm::vec3& cameraPos);
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace hw
