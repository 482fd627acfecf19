#pragma once
// Several rays with boxes cast through Bullet's broadphase tree in a single walk. Only engine/physics
// includes this.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace hw::detail {

/// One cast as btDbvtBroadphase::rayTest takes it: the ray, the box around it, and the ray's cached
/// direction inverse, signs and length from its callback.
struct BroadphaseCast {
    btVector3 from, to, aabbMin, aabbMax;
    const btBroadphaseRayCallback* ray = nullptr;
};

/// Receives the proxies met: `casts` has bit i set for every cast i that meets this one.
struct BroadphaseLeaves {
    virtual ~BroadphaseLeaves() = default;
    virtual void Leaf(std::uint32_t casts, btBroadphaseProxy& proxy) = 0;
};

using BroadphaseStack = std::vector<std::pair<const btDbvtNode*, std::uint32_t>>;

/// Walks both trees of the broadphase once for up to 32 casts. Every cast meets exactly the proxies,
/// and in the order, that rayTest of that cast alone would hand its callback. `stack` is scratch space.
void WalkBroadphaseCasts(const btDbvtBroadphase& broadphase, std::span<const BroadphaseCast> casts,
                         BroadphaseStack& stack, BroadphaseLeaves& leaves);

}  // namespace hw::detail
