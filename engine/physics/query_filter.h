#pragma once
// The physics queries' filter on Bullet's side, and Bullet's closest-hit callbacks that keep to it.
// Only engine/physics includes this.
#include "engine/physics/physics_records.h"

namespace hw::detail {

/// Whether a query with this filter looks at the object at all.
bool PassesFilter(const btCollisionObject* obj, const QueryFilter& filter);

/// One of Bullet's closest-hit callbacks, filtered, noting the triangle (or child shape) hit.
template <class Closest, class LocalResult>
struct FilteredClosest : Closest {
    FilteredClosest(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : Closest(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Closest::needsCollision(proxy)) return false;
        return PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(LocalResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return Closest::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    int child = -1;
};

using ClosestRay =
    FilteredClosest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using ClosestSweep =
    FilteredClosest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

}  // namespace hw::detail
