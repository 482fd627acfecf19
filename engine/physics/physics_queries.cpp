/*
 * Answers spatial questions about the physics world: the nearest or every hit along a ray, the
 * nearest hit of a swept ball, and the colliders touching a sphere. Each query first flushes
 * pending registrations and shape changes, then runs a Bullet test whose callback applies the
 * QueryFilter and notes which child shape was struck. FillHit and ColliderOf then turn Bullet's
 * object and child index back into the engine's collider. Flush does not itself sync moved
 * transforms; the step does that for objects already placed.
 */
#include <algorithm>
#include <utility>

#include "engine/game_object.h"
#include "engine/physics/ball_sweep.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

namespace {

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : AllHitsRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet's own group and mask test comes first; the filter can narrow its result but not
        // widen it.
        if (!AllHitsRayResultCallback::needsCollision(proxy)) return false;
        return PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // One entry goes in per hit, in step with the arrays the base class fills, so children[i]
        // belongs to m_collisionObjects[i]. For a compound Bullet passes the child number as the
        // triangle index; -1 stands for a hit without shape details.
        children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    std::vector<int> children;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet may hand over the pair in either order, so the side that is not the probe is the
        // one found, and its own index must go with it.
        if (a->getCollisionObject() == probe)
            hits.emplace_back(b->getCollisionObject(), indexB);
        else
            hits.emplace_back(a->getCollisionObject(), indexA);
        return 0;
    }
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
};

}  // namespace

// Resolves the struck collider through ColliderOf, then finds the rigidbody. An object owned by a
// body names it directly; a collider with its own object, such as a trigger riding on a body,
// reaches it through its record. Both record types start with their OwnerKind, so the tag is read
// before the pointer is cast.
void PhysicsWorld::Impl::FillHit(RaycastHit& hit, const btCollisionObject* obj, int child,
                                 const btVector3& point, const btVector3& normal, float distance) const {
    ColliderRecord* rec = ColliderOf(obj, child);
    hit.point = ToGlm(point);
    hit.normal = glm::normalize(ToGlm(normal));
    hit.distance = distance;
    hit.collider = rec ? rec->col : nullptr;
    void* user = obj->getUserPointer();
    if (user && *static_cast<OwnerKind*>(user) == OwnerKind::Body)
        hit.rigidbody = static_cast<BodyRecord*>(user)->rb;
    else
        hit.rigidbody = rec && rec->body ? rec->body->rb : nullptr;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const QueryFilter& filter) {
    impl_->Flush();
    const float len = glm::length(direction);
    // Dividing by a near-zero length would give a meaningless direction, so such a ray counts as a
    // miss and leaves the hit untouched.
    if (len < 1e-8f || maxDistance <= 0) return false;
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    ClosestRay cb(from, to, filter);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // Bullet reports a fraction of the segment, which is maxDistance long whatever the length of
    // direction: a fraction of 0.25 with maxDistance 10 gives a distance of 2.5.
    impl_->FillHit(hit, cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * maxDistance);
    return hit.collider != nullptr;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, const QueryFilter& filter) {
    impl_->Flush();
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (len < 1e-8f || maxDistance <= 0) return out;
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    AllRay cb(from, to, filter);
    impl_->world->rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        RaycastHit hit;
        impl_->FillHit(hit, cb.m_collisionObjects[i], cb.children[i], cb.m_hitPointWorld[i],
                       cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * maxDistance);
        if (hit.collider) out.push_back(hit);
    }
    // Bullet meets objects in the order of its tree, not along the ray, so the hits are sorted
    // nearest first.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    impl_->Flush();
    const float len = glm::length(direction);
    if (len < 1e-8f || maxDistance <= 0 || radius <= 0) return false;
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    ClosestSweep cb(from, to, filter);
    BallSweep sweep(from, to, radius, cb);
    // Widens the broadphase ray by the radius on each axis, so objects the ball would graze reach
    // the sweep even when the centre line misses their bounds.
    const btVector3 box(radius, radius, radius);
    impl_->world->getBroadphase()->rayTest(from, to, sweep, -box, box);
    if (!cb.hasHit()) return false;
    impl_->FillHit(hit, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * maxDistance);
    return hit.collider != nullptr;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   const QueryFilter& filter) {
    impl_->Flush();
    std::vector<Collider*> out;
    if (radius <= 0) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(MakeTransform(center, glm::quat(1, 0, 0, 0)));
    Overlaps cb(filter, &probe);
    impl_->world->contactTest(&probe, cb);
    // A collider can yield several contact points, so it is listed at its first one and skipped
    // afterwards.
    for (auto& [obj, index] : cb.hits)
        if (ColliderRecord* rec = impl_->ColliderOf(obj, index))
            if (std::find(out.begin(), out.end(), rec->col) == out.end()) out.push_back(rec->col);
    return out;
}

}  // namespace hw
