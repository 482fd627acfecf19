#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/mesh.h"
#include "engine/ui/graphic.h"

namespace hw {

// One float attribute of an interleaved vertex: how many floats, and where they sit in the vertex.
struct FloatAttribute {
    GLint count;
    std::size_t offset;
};
/// Points attributes 0, 1, 2 ... of the bound vertex array at the bound buffer's interleaved vertices.
void SetFloatAttributes(GLsizei stride, std::initializer_list<FloatAttribute> attributes);

// A mesh uploaded to the GPU, with its bounding sphere in object space.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    glm::vec3 center{0.0f};
    float radius = 0;
    std::uint64_t version = 0;

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    /// Uploads (or re-uploads) the mesh.
    void Upload(const Mesh& mesh);
    void Draw() const;
};

// A texture on the GPU.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    GpuTexture() = default;
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    /// RGBA pixels; rows top-down when `topDown` (drawn so that v = 0 is the top row).
    void Upload(const ImageData& image, bool repeat, bool mipmaps);
    void UploadR8(const std::vector<std::uint8_t>& pixels, int width, int height);
};

// GPU copies of the meshes and pictures the scene uses, made on first use and dropped when the
// source is gone.
class GpuCache {
  public:
    GpuMesh& MeshFor(const MeshPtr& mesh);
    GpuTexture& TextureFor(const std::shared_ptr<ImageData>& image, bool repeat);
    /// Forgets entries whose source no longer exists.
    void Sweep();

  private:
    template <class Source, class Gpu>
    struct Entry {
        std::weak_ptr<Source> source;
        std::unique_ptr<Gpu> gpu;
    };
    std::map<const Mesh*, Entry<Mesh, GpuMesh>> meshes_;
    std::map<const ImageData*, Entry<ImageData, GpuTexture>> textures_;
};

}  // namespace hw
