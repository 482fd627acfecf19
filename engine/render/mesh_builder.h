#pragma once
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/mesh.h"

namespace hw {

// Builds low-poly, flat-shaded meshes from code: every triangle gets its own three vertices with
// the face normal and a colour, so one mesh can hold a whole multi-coloured car or a stretch of
// track and draw in one call. Texture coordinates are projected from the dominant face axis at one
// unit per metre, so tiled textures line up across pieces.
class MeshBuilder {
  public:
    /// Later shapes are placed by this transform (composed with each shape's own placement).
    MeshBuilder& SetTransform(const glm::mat4& transform);
    MeshBuilder& ResetTransform() { return SetTransform(glm::mat4(1.0f)); }

    MeshBuilder& Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
    /// A quad a-b-c-d, counter-clockwise seen from its front.
    MeshBuilder& Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
    /// An axis-aligned box (then rotated about its centre).
    MeshBuilder& Box(glm::vec3 center, glm::vec3 size, glm::vec4 color,
                     glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// A box whose top face is lowered at the front: a ramp that rises along +z from `lowHeight` to
    /// size.y. centre is the middle of the bottom face.
    MeshBuilder& Wedge(glm::vec3 bottomCenter, glm::vec3 size, glm::vec4 color, float lowHeight = 0.0f,
                       glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// A cylinder along local x (a wheel), `segments` sides, with caps in their own colour.
    MeshBuilder& Cylinder(glm::vec3 center, float radius, float width, int segments, glm::vec4 sideColor,
                          glm::vec4 capColor, glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// A cone (or a frustum when topRadius > 0) standing on local y.
    MeshBuilder& Cone(glm::vec3 baseCenter, float baseRadius, float topRadius, float height, int segments,
                      glm::vec4 color, glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// A low-poly sphere (an octahedron subdivided `detail` times), for balloons and heads.
    MeshBuilder& Sphere(glm::vec3 center, float radius, int detail, glm::vec4 color);
    /// A flat quad on the xz plane facing up.
    MeshBuilder& Plane(glm::vec3 center, glm::vec2 size, glm::vec4 color);
    /// Appends another mesh, placed by `transform` and the builder's transform, tinted when `tint` has alpha
    /// > 0.
    MeshBuilder& Append(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f),
                        glm::vec4 tint = glm::vec4(0.0f));

    size_t triangleCount() const { return mesh_.indices.size() / 3; }
    bool empty() const { return mesh_.indices.empty(); }
    /// The finished mesh; the builder can go on and build more.
    MeshPtr Build(std::string name) const;

  private:
    void Emit(glm::vec3 p, glm::vec3 n, glm::vec4 color);
    glm::mat4 transform_{1.0f};
    glm::mat3 normalTransform_{1.0f};
    Mesh mesh_;
};

/// A copy of a mesh with every vertex moved by `transform` (normals too).
Mesh TransformedMesh(const Mesh& mesh, const glm::mat4& transform);

}  // namespace hw
