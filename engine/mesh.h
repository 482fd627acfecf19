#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hw {

// Triangle geometry in object space, shared by rendering and by mesh colliders.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;  // per-vertex colour, multiplied with the material colour
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle
    std::uint64_t version = 0;           // bump after editing so renderers upload again

    size_t triangleCount() const { return indices.size() / 3; }
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace hw
