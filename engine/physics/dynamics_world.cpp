/*
 * Updates broadphase bounds, recomputing them only where the stored ones cannot be reused.
 * UpdateBounds sets a collider's boundsCurrent flag, and updateAabbs reads it to choose between
 * the two.
 */
#include "engine/physics/dynamics_world.h"

#include "engine/physics/physics_records.h"

namespace hw::detail {

namespace {

ColliderRecord* OwnCollider(const btCollisionObject& object) {
    void* user = object.getUserPointer();
    // The kind is read through the raw pointer before the cast, so it must sit at the start of
    // whatever the user pointer refers to.
    if (!user || *static_cast<OwnerKind*>(user) != OwnerKind::Collider) return nullptr;
    auto* rec = static_cast<ColliderRecord*>(user);
    return rec->object.get() == &object ? rec : nullptr;
}

}  // namespace

void DynamicsWorld::UpdateBounds(btCollisionObject& object) {
    updateSingleAabb(&object);
    if (ColliderRecord* rec = OwnCollider(object)) rec->boundsCurrent = true;
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object.isActive()) continue;
        const ColliderRecord* rec = OwnCollider(object);
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (rec && rec->boundsCurrent && proxy) {
            // These are copies because setAabb writes to the proxy's own bounds.
            const btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
            m_broadphasePairCache->setAabb(proxy, min, max, m_dispatcher1);
            continue;
        }
        UpdateBounds(object);
    }
}

}  // namespace hw::detail
