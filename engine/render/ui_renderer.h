#pragma once
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_stats.h"

namespace hw {

class Engine;
class GameObject;
class Image;
class Text;
class RawImage;
class SpriteLibrary;
struct Sprite;

// Draws every canvas over the frame: canvases by sorting order, elements in tree order (later
// siblings on top). Sprites and glyphs come from two atlases, so most screens draw in a few calls.
class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string* error);
    void Render(Engine& engine, int width, int height, GpuCache& cache, RenderStats& stats);
    FontAtlas& fonts() { return fonts_; }
    /// Starts making the glyphs of the scene's texts ahead of the first frame that lays them out.
    void BakeTextAhead(Engine& engine);

  private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 outline;
        float mode;
    };
    struct Batch {
        GLuint texture;
        size_t first, count;
    };
    void Walk(GameObject& object, Engine& engine);
    void AddImage(const Image& image, SpriteLibrary& sprites);
    /// A nine-sliced sprite over the rectangle; borders shrink together when it is too small for them.
    void AddSliced(const UiRect& r, const Sprite& s, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color);
    void AddRawImage(const RawImage& image, GpuCache& cache);
    void AddText(const Text& text);
    void Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
              float mode = 0, const glm::vec4& outline = glm::vec4(0.0f));
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void UseTexture(GLuint texture);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    GpuTexture spriteAtlas_, fontAtlas_;
    std::uint64_t fontVersion_ = 0;
    FontAtlas fonts_;
    bool fontsOk_ = false;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<const GameObject*> viewports_;   // scroll views' viewports met so far this frame
    UiRect clip_{{-1e9f, -1e9f}, {1e9f, 1e9f}};  // canvas units; what lies outside is not drawn
    float scale_ = 1;                            // canvas units to pixels of the canvas being drawn
    GpuCache* cache_ = nullptr;                  // during Render only
};

}  // namespace hw
