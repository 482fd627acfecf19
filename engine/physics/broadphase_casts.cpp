#include "engine/physics/broadphase_casts.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace hw::detail {

namespace {

class Walk {
  public:
    explicit Walk(std::span<const BroadphaseCast> casts) : casts_(casts) {
        reachMin_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        reachMax_ = -reachMin_;
        fromMin_ = reachMin_;
        fromMax_ = reachMax_;
        smallestMax_ = reachMin_;
        smallestMin_ = reachMax_;
        for (const BroadphaseCast& c : casts) {
            fromMin_.setMin(c.from);
            fromMax_.setMax(c.from);
            smallestMax_.setMin(c.aabbMax);
            smallestMin_.setMax(c.aabbMin);
            btVector3 low = c.from, high = c.from;
            low.setMin(c.to);
            high.setMax(c.to);
            reachMin_.setMin(low + c.aabbMin);
            reachMax_.setMax(high + c.aabbMax);
        }
        // A node's ray test passes only where a cast comes within the node's box grown by the cast's,
        // give or take the rounding of a few float operations at these coordinates: the margin is far
        // above that, so a node outside the grown reach fails every cast's test.
        for (int k = 0; k < 3; ++k) {
            const btScalar margin =
                btScalar(0.01) + btScalar(1e-4) * std::max(std::abs(reachMin_[k]), std::abs(reachMax_[k]));
            reachMin_[k] -= margin;
            reachMax_[k] += margin;
        }
    }

    /// The tree as btDbvt::rayTestInternal walks it for each cast: depth first, the second child first,
    /// each cast going on below a node only while its own ray test of the node passes.
    void Tree(const btDbvt& set, BroadphaseStack& stack, BroadphaseLeaves& leaves) const {
        if (!set.m_root || casts_.empty()) return;
        stack.clear();
        stack.emplace_back(set.m_root, (std::uint32_t{1} << (casts_.size() - 1) << 1) - 1);
        while (!stack.empty()) {
            const auto [node, from] = stack.back();
            stack.pop_back();
            const std::uint32_t met = RayTest(*node, from);
            if (!met) continue;
            if (node->isinternal()) {
                stack.emplace_back(node->childs[0], met);
                stack.emplace_back(node->childs[1], met);
            } else {
                leaves.Leaf(met, *static_cast<btBroadphaseProxy*>(node->data));
            }
        }
    }

  private:
    std::uint32_t RayTest(const btDbvtNode& node, std::uint32_t casts) const {
        const btVector3& mins = node.volume.Mins();
        const btVector3& maxs = node.volume.Maxs();
        for (int k = 0; k < 3; ++k)
            if (maxs[k] < reachMin_[k] || mins[k] > reachMax_[k]) return 0;
        if (AllStartInside(mins, maxs)) return casts;
        std::uint32_t met = 0;
        for (std::uint32_t bits = casts; bits; bits &= bits - 1) {
            const int i = std::countr_zero(bits);
            const BroadphaseCast& c = casts_[i];
            const btVector3 bounds[2] = {mins - c.aabbMax, maxs - c.aabbMin};
            btScalar tmin = 1;
            if (btRayAabb2(c.from, c.ray->m_rayDirectionInverse, c.ray->m_signs, bounds, tmin, 0,
                           c.ray->m_lambda_max))
                met |= 1u << i;
        }
        return met;
    }

    // Whether every cast starts strictly inside the node's box grown by its own: then its ray test
    // passes, for on every axis the ray is inside at 0, entering before and leaving after. Rounding is
    // monotonic, so the box grown by the smallest cast's, computed the same way, bounds each cast's.
    bool AllStartInside(const btVector3& mins, const btVector3& maxs) const {
        const btVector3 inner0 = mins - smallestMax_, inner1 = maxs - smallestMin_;
        for (int k = 0; k < 3; ++k)
            if (!(inner0[k] < fromMin_[k]) || !(inner1[k] > fromMax_[k])) return false;
        return true;
    }

    std::span<const BroadphaseCast> casts_;
    btVector3 reachMin_, reachMax_;        // around every cast, with a margin
    btVector3 fromMin_, fromMax_;          // around the casts' start points
    btVector3 smallestMax_, smallestMin_;  // the smallest cast's box
};

}  // namespace

void WalkBroadphaseCasts(const btDbvtBroadphase& broadphase, std::span<const BroadphaseCast> casts,
                         BroadphaseStack& stack, BroadphaseLeaves& leaves) {
    if (casts.empty() || casts.size() > 32) return;
    const Walk walk(casts);
    walk.Tree(broadphase.m_sets[0], stack, leaves);
    walk.Tree(broadphase.m_sets[1], stack, leaves);
}

}  // namespace hw::detail
