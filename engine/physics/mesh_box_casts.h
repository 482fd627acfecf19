#pragma once
// Several boxes cast along rays through one triangle mesh's tree in a single walk. Only engine/physics
// includes this.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <span>

namespace hw::detail {

/// A box spanning aabbMin..aabbMax around a point moving from `from` to `to`, in the tree's space, as
/// btQuantizedBvh::reportBoxCastOverlappingNodex takes it.
struct BoxCast {
    btVector3 from, to, aabbMin, aabbMax;
};

/// Receives the leaves met: `casts` has bit i set for every cast i that meets this triangle.
struct BoxCastLeaves {
    virtual ~BoxCastLeaves() = default;
    virtual void Leaf(std::uint32_t casts, int part, int triangle) = 0;
};

constexpr int kMaxBoxCasts = 8;

/// Whether every inner node's quantized box holds both its children's. In such a tree a cast's walk
/// reaches exactly the leaves whose own test passes: a box holding another passes every test the
/// other passes (each step of the test is monotonic, rounding included), so the leaf's ancestors pass.
bool TreeNests(btQuantizedBvh& tree);

/// Walks a quantized tree once for up to kMaxBoxCasts casts. Every cast meets exactly the triangles,
/// and in the order, that reportBoxCastOverlappingNodex of that cast alone would report, so a
/// closest-hit search over them keeps its choice among equal hits. `nests` is TreeNests(tree): then the
/// inner nodes are tested against the union of the casts only. False when the walk cannot be done (a
/// tree not quantized, too many casts, a tree too deep to follow): then nothing reported may be used.
bool WalkBoxCasts(btQuantizedBvh& tree, bool nests, std::span<const BoxCast> casts, BoxCastLeaves& leaves);

}  // namespace hw::detail
