#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/render_stats.h"
#include "engine/render/ui_renderer.h"

namespace hw {

class Engine;
class Camera;
class Light;
class MeshRenderer;

// Draws the engine's scene (shadows, sky, lit meshes, fog, particles, post-processing) and the UI
// on top into a framebuffer, with the GL context current.
class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Builds the shaders; false with a message when the context cannot run them.
    bool Init(std::string* error);
    /// Starts making the glyphs of the scene's texts on a thread while the first frame is prepared.
    void BakeTextAhead(Engine& engine) { ui_.BakeTextAhead(engine); }
    /// One frame into `framebuffer` (0: the window) of width x height pixels.
    void Render(Engine& engine, GLuint framebuffer, int width, int height);
    const RenderStats& stats() const { return stats_; }

  private:
    struct Item {
        const GpuMesh* mesh;
        glm::mat4 model;
        const Material* material;
        bool castShadows, receiveShadows;
        glm::vec3 center;  // world bounding sphere
        float radius;
    };
    struct Batch {
        MaterialPtr material;
        bool castShadows, receiveShadows;
        std::unique_ptr<GpuMesh> mesh;
    };
    struct Frame {
        Camera* camera = nullptr;
        Light* light = nullptr;
        std::vector<Item> items;
        std::vector<class ParticleSystem*> particles;
        const class PostProcessVolume* volume = nullptr;
    };

    void Collect(Engine& engine, Frame& frame);
    void UpdateStaticBatches(const std::vector<MeshRenderer*>& statics);
    void ShadowPass(const Frame& frame, const glm::mat4& lightViewProj, int size);
    void DrawSky(Engine& engine, const Frame& frame, const glm::mat4& viewProj, const glm::vec3& eye);
    void DrawItems(Engine& engine, const Frame& frame, const glm::mat4& viewProj,
                   const glm::mat4& lightViewProj, bool transparent);
    void BindMaterial(Engine& engine, const Material& material);
    glm::mat4 LightMatrix(const Frame& frame, float aspect, int size) const;
    void EnsureShadowMap(int size);

    GlProgram mesh_, depth_, sky_;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    GpuCache cache_;
    ParticleRenderer particles_;
    PostProcess post_;
    UiRenderer ui_;

    std::vector<Batch> batches_;
    std::vector<Handle<MeshRenderer>> batched_;  // members of the batches, to notice one going away
    std::vector<const MeshRenderer*> batchedSet_;
    RenderStats stats_;
    int frameCount_ = 0;
};

}  // namespace hw
