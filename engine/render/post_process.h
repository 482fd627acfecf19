#pragma once
#include <epoxy/gl.h>

#include "engine/render/gl_program.h"
#include "engine/render/render_stats.h"

namespace hw {

class PostProcessVolume;

// The high-quality pass: the scene is drawn into an offscreen picture, its bright parts are
// blurred at a quarter of the size and added back, then the colours are graded.
class PostProcess {
  public:
    PostProcess() = default;
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    bool Init();
    /// Makes the scene target current at this size.
    void Begin(int width, int height);
    /// Draws the graded scene into `target`.
    void Finish(const PostProcessVolume& volume, GLuint target, RenderStats& stats);

  private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    void Make(Target& t, int width, int height, bool withDepth);
    void Free(Target& t);
    void Fullscreen(RenderStats& stats);

    GlProgram bright_, blur_, grade_;
    GLuint emptyVao_ = 0;
    Target scene_, bloomA_, bloomB_;
};

}  // namespace hw
