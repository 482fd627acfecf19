#include "engine/physics/mesh_box_casts.h"

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>

#include <algorithm>
#include <array>
#include <bit>

namespace hw::detail {

namespace {

// One cast, set up as the tree's own ray walk sets it up, so every test gives the same answer.
struct Ray {
    btVector3 from, inverse, aabbMin, aabbMax;
    unsigned int sign[3];
    btScalar lambdaMax;
    unsigned short quantizedMin[3], quantizedMax[3];
};

Ray Prepare(const btQuantizedBvh& tree, const BoxCast& cast) {
    Ray ray;
    ray.from = cast.from;
    ray.aabbMin = cast.aabbMin;
    ray.aabbMax = cast.aabbMax;
    btVector3 direction = cast.to - cast.from;
    direction.normalize();
    ray.lambdaMax = direction.dot(cast.to - cast.from);
    for (int i = 0; i < 3; ++i) {
        ray.inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        ray.sign[i] = ray.inverse[i] < btScalar(0);
    }
    btVector3 low = cast.from, high = cast.from;
    low.setMin(cast.to);
    high.setMax(cast.to);
    low += cast.aabbMin;
    high += cast.aabbMax;
    tree.quantizeWithClamp(ray.quantizedMin, low, 0);
    tree.quantizeWithClamp(ray.quantizedMax, high, 1);
    return ray;
}

// Whether two quantized boxes overlap: testQuantizedAabbAgainstQuantizedAabb's answer, most nodes
// answering on their first axis.
bool Overlap(const unsigned short* min1, const unsigned short* max1, const btQuantizedBvhNode& node) {
    const unsigned short* min2 = node.m_quantizedAabbMin;
    const unsigned short* max2 = node.m_quantizedAabbMax;
    return min1[0] <= max2[0] && max1[0] >= min2[0] && min1[2] <= max2[2] && max1[2] >= min2[2] &&
           min1[1] <= max2[1] && max1[1] >= min2[1];
}

// Whether the cast's own walk takes the node: its quantized box and then its ray test.
bool Meets(const Ray& ray, const btQuantizedBvhNode& node, const btVector3& low, const btVector3& high) {
    if (!Overlap(ray.quantizedMin, ray.quantizedMax, node)) return false;
    const btVector3 bounds[2] = {low - ray.aabbMax, high - ray.aabbMin};
    btScalar param = 1;
    return btRayAabb2(ray.from, ray.inverse, ray.sign, bounds, param, 0, ray.lambdaMax);
}

int TreeEnd(const QuantizedNodeArray& nodes) {
    // The root's escape index is the size of the whole tree (the node array may hold a spare node).
    return nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
}

bool Holds(const btQuantizedBvhNode& outer, const btQuantizedBvhNode& inner) {
    for (int k = 0; k < 3; ++k)
        if (inner.m_quantizedAabbMin[k] < outer.m_quantizedAabbMin[k] ||
            inner.m_quantizedAabbMax[k] > outer.m_quantizedAabbMax[k])
            return false;
    return true;
}

// The walk of a nesting tree: inner nodes only need to hold a leaf some cast may take, so they are
// tested against the casts' quantized boxes alone, and each cast tests the leaves met.
void WalkNested(const btQuantizedBvh& tree, const QuantizedNodeArray& nodes, std::span<const Ray> rays,
                const unsigned short unionMin[3], const unsigned short unionMax[3], BoxCastLeaves& leaves) {
    const int end = TreeEnd(nodes);
    const auto count = static_cast<int>(rays.size());
    auto anyOverlap = [&](const btQuantizedBvhNode& node) {
        if (!Overlap(unionMin, unionMax, node)) return false;
        for (int i = 0; i < count; ++i)
            if (Overlap(rays[i].quantizedMin, rays[i].quantizedMax, node)) return true;
        return false;
    };
    int index = 0;
    while (index < end) {
        const btQuantizedBvhNode& node = nodes[index];
        if (!node.isLeafNode()) {
            index += anyOverlap(node) ? 1 : node.getEscapeIndex();
            continue;
        }
        ++index;
        if (!Overlap(unionMin, unionMax, node)) continue;
        const btVector3 low = tree.unQuantize(node.m_quantizedAabbMin);
        const btVector3 high = tree.unQuantize(node.m_quantizedAabbMax);
        std::uint32_t met = 0;
        for (int i = 0; i < count; ++i)
            if (Meets(rays[i], node, low, high)) met |= 1u << i;
        if (met) leaves.Leaf(met, node.getPartId(), node.getTriangleIndex());
    }
}

// The walk of any tree: each cast tests every node it reaches, as its own walk would.
bool WalkEach(const btQuantizedBvh& tree, const QuantizedNodeArray& nodes, std::span<const Ray> rays,
              const unsigned short unionMin[3], const unsigned short unionMax[3], BoxCastLeaves& leaves) {
    const int end = TreeEnd(nodes);
    // Nodes are stored depth first, so the subtrees that casts skip nest: the casts that missed an inner
    // node wait on a stack until the walk leaves its subtree.
    struct Skip {
        int until;
        std::uint32_t casts;
    };
    std::array<Skip, 64> skips;
    int skipped = 0;
    std::uint32_t active = (1u << rays.size()) - 1;
    int index = 0;
    while (index < end) {
        while (skipped > 0 && skips[skipped - 1].until <= index) active |= skips[--skipped].casts;
        const btQuantizedBvhNode& node = nodes[index];
        std::uint32_t met = 0;
        if (Overlap(unionMin, unionMax, node)) {
            const btVector3 low = tree.unQuantize(node.m_quantizedAabbMin);
            const btVector3 high = tree.unQuantize(node.m_quantizedAabbMax);
            for (std::uint32_t bits = active; bits; bits &= bits - 1) {
                const int i = std::countr_zero(bits);
                if (Meets(rays[i], node, low, high)) met |= 1u << i;
            }
        }
        if (node.isLeafNode()) {
            if (met) leaves.Leaf(met, node.getPartId(), node.getTriangleIndex());
            ++index;
            continue;
        }
        const int escape = node.getEscapeIndex();
        if (!met) {
            index += escape;
            continue;
        }
        if (const std::uint32_t missed = active & ~met) {
            if (skipped == static_cast<int>(skips.size())) return false;
            skips[skipped++] = {index + escape, missed};
            active = met;
        }
        ++index;
    }
    return true;
}

}  // namespace

bool TreeNests(btQuantizedBvh& tree) {
    if (!tree.isQuantized()) return false;
    const QuantizedNodeArray& nodes = tree.getQuantizedNodeArray();
    if (nodes.size() == 0) return true;
    const int end = TreeEnd(nodes);
    for (int index = 0; index < end; ++index) {
        const btQuantizedBvhNode& node = nodes[index];
        if (node.isLeafNode()) continue;
        const int left = index + 1;
        if (left >= end) return false;
        const int right = left + (nodes[left].isLeafNode() ? 1 : nodes[left].getEscapeIndex());
        if (right >= index + node.getEscapeIndex()) return false;
        if (!Holds(node, nodes[left]) || !Holds(node, nodes[right])) return false;
    }
    return true;
}

bool WalkBoxCasts(btQuantizedBvh& tree, bool nests, std::span<const BoxCast> casts, BoxCastLeaves& leaves) {
    if (!tree.isQuantized() || casts.size() > kMaxBoxCasts) return false;
    const QuantizedNodeArray& nodes = tree.getQuantizedNodeArray();
    if (casts.empty() || nodes.size() == 0) return true;
    const auto count = static_cast<int>(casts.size());
    std::array<Ray, kMaxBoxCasts> rays;
    // The union of the casts' quantized boxes: a node none of them overlaps is passed over at once.
    unsigned short unionMin[3] = {0xffff, 0xffff, 0xffff}, unionMax[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        rays[i] = Prepare(tree, casts[i]);
        for (int k = 0; k < 3; ++k) {
            unionMin[k] = std::min(unionMin[k], rays[i].quantizedMin[k]);
            unionMax[k] = std::max(unionMax[k], rays[i].quantizedMax[k]);
        }
    }
    const std::span<const Ray> used(rays.data(), count);
    if (!nests) return WalkEach(tree, nodes, used, unionMin, unionMax, leaves);
    WalkNested(tree, nodes, used, unionMin, unionMax, leaves);
    return true;
}

}  // namespace hw::detail
