#pragma once
#include "engine/component.h"
#include "engine/mesh.h"
#include "engine/render/material.h"

namespace hw {

// The mesh an object draws (and that a mesh collider may share).
class MeshFilter : public Component {
  public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr m) : mesh(std::move(m)) {}
    MeshPtr mesh;
    void Inspect(Inspector& in) const override;
};

enum class ShadowCasting { Off, On };

// Draws the MeshFilter of its object with a material. Static renderers (track, scenery) are merged
// by material the first time the renderer sees them and their transform is not read again; they
// are re-merged only when one of them is switched off or destroyed.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr m) : material(std::move(m)) {}
    MaterialPtr material;
    ShadowCasting shadowCastingMode = ShadowCasting::On;
    bool receiveShadows = true;
    bool isStatic = false;

    bool castShadows() const { return shadowCastingMode == ShadowCasting::On; }
    void Inspect(Inspector& in) const override;
};

}  // namespace hw
