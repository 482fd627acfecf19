/*
 * Copies meshes and images into GL buffers and textures and keeps those copies for as long as
 * their sources live. The cache looks a source up by address, uploads it on first use and uploads
 * it again when its version number differs from the one stored at the last upload. Code that edits
 * a mesh or image must therefore change its version for the edit to show. Uploads, draws, sweeps
 * and destructors that free GL names need a current context.
 */
#include "engine/render/gpu_resources.h"

#include <algorithm>

namespace hw {

// The position in the list is the attribute index, so the order must match the shaders' layout
// locations. The vertex array and its buffer must be bound first, since GL records both in the
// attribute state.
void SetFloatAttributes(GLsizei stride, std::initializer_list<FloatAttribute> attributes) {
    GLuint index = 0;
    for (const FloatAttribute& a : attributes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, a.count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
        ++index;
    }
}

namespace {
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};
}  // namespace

GpuMesh::~GpuMesh() {
    if (ebo) glDeleteBuffers(1, &ebo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

void GpuMesh::Upload(const Mesh& mesh) {
    std::vector<Vertex> vertices(mesh.positions.size());
    // The bounds start inside out, so the first vertex sets both corners.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.positions[i];
        // Normals, colours and uvs may be shorter than positions; the gaps become an upward
        // normal, white and uv (0, 0).
        vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        vertices[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        lo = glm::min(lo, mesh.positions[i]);
        hi = glm::max(hi, mesh.positions[i]);
    }
    // Indices that point past the vertices would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Leftover indices that make no full triangle are ignored: with 7 indices, t takes 0 and 3,
    // and 6 + 2 < 7 fails.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        if (mesh.indices[t] >= vertices.size() || mesh.indices[t + 1] >= vertices.size() ||
            mesh.indices[t + 2] >= vertices.size())
            continue;
        indices.insert(indices.end(), mesh.indices.begin() + static_cast<long>(t),
                       mesh.indices.begin() + static_cast<long>(t) + 3);
    }
    // The sphere is drawn around the bounding box, so it holds every vertex but can be larger than
    // needed. Corners (-1, -1, -1) and (1, 1, 1) give centre 0 and radius about 1.73.
    center = vertices.empty() ? glm::vec3(0.0f) : (lo + hi) * 0.5f;
    radius = vertices.empty() ? 0.0f : glm::length(hi - lo) * 0.5f;
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it must be made while vao is
    // bound; Draw then needs to bind only vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    SetFloatAttributes(static_cast<GLsizei>(sizeof(Vertex)), {{3, offsetof(Vertex, position)},
                                                              {3, offsetof(Vertex, normal)},
                                                              {4, offsetof(Vertex, color)},
                                                              {2, offsetof(Vertex, uv)}});
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(indices.size());
    version = mesh.version;
}

void GpuMesh::Draw() const {
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

GpuTexture::~GpuTexture() {
    if (id) glDeleteTextures(1, &id);
}

void GpuTexture::Upload(const ImageData& image, bool repeat, bool mipmaps) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. GL's default alignment of 4 would expect padding after rows of
    // single-byte texels, such as those of UploadR8 at width 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Mipmaps are derived from the level just uploaded, so this has to follow glTexImage2D on
        // each upload.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    version = image.version;
}

// Leaves version untouched: the caller has to track when the pixels change.
void GpuTexture::UploadR8(const std::vector<std::uint8_t>& pixels, int width, int height) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

GpuMesh& GpuCache::MeshFor(const MeshPtr& mesh) {
    auto& e = meshes_[mesh.get()];
    // A freed mesh's address can be reused by a new one. The weak pointer tells them apart: it
    // then locks to null, which differs from the new mesh, and the entry is rebuilt. The returned
    // reference lasts until the entry is swept or rebuilt.
    if (e.source.lock() != mesh || !e.gpu) {
        e.source = mesh;
        e.gpu = std::make_unique<GpuMesh>();
        e.gpu->Upload(*mesh);
    } else if (e.gpu->version != mesh->version) {
        e.gpu->Upload(*mesh);
    }
    return *e.gpu;
}

GpuTexture& GpuCache::TextureFor(const std::shared_ptr<ImageData>& image, bool repeat) {
    auto& e = textures_[image.get()];
    if (e.source.lock() != image || !e.gpu) {
        e.source = image;
        e.gpu = std::make_unique<GpuTexture>();
        // A repeating texture also gets mipmaps; a clamped one gets neither.
        e.gpu->Upload(*image, repeat, repeat);
    } else if (e.gpu->version != image->version) {
        e.gpu->Upload(*image, repeat, repeat);
    }
    return *e.gpu;
}

void GpuCache::Sweep() {
    // Erasing an entry destroys its GPU object, so references handed out earlier for that source
    // end here.
    std::erase_if(meshes_, [](auto& kv) { return kv.second.source.expired(); });
    std::erase_if(textures_, [](auto& kv) { return kv.second.source.expired(); });
}

}  // namespace hw
