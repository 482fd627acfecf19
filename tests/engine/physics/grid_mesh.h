#pragma once
#include <cstdint>
#include <memory>

#include "engine/mesh.h"

namespace hw::testing {

/// A square of n x n cells, `size` across, centred on the origin, its height at each corner given by
/// `height`; two triangles a cell, so neighbours share edges.
inline std::shared_ptr<Mesh> GridMesh(int n, float size, float (*height)(float, float)) {
    auto mesh = std::make_shared<Mesh>();
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float px = -size / 2 + size * x / n, pz = -size / 2 + size * z / n;
            mesh->positions.push_back({px, height(px, pz), pz});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const auto i = static_cast<std::uint32_t>(z * (n + 1) + x),
                       row = static_cast<std::uint32_t>(n + 1);
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    return mesh;
}

}  // namespace hw::testing
