/*
 * Hands the state of a drawn object's mesh and material to an inspector, reporting an empty name,
 * zero triangles, a transparent black or no emission where the pointer behind them is null.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/inspector.h"

namespace hw {

void MeshFilter::Inspect(Inspector& in) const {
    in("mesh", mesh ? mesh->name : std::string());
    in("triangles", mesh ? static_cast<int>(mesh->triangleCount()) : 0);
}

void MeshRenderer::Inspect(Inspector& in) const {
    in("material", material ? material->name : std::string());
    in("color", material ? material->color : glm::vec4(0.0f));
    in("emission", material && material->emissionEnabled());
    in("castShadows", castShadows());
    in("receiveShadows", receiveShadows);
    in("isStatic", isStatic);
    in("shadowCastingMode", shadowCastingMode);
}

}  // namespace hw
