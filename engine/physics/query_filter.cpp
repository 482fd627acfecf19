/*
 * Decides whether a query considers a Bullet object, using the record behind its user pointer;
 * objects without one are skipped.
 */
#include "engine/physics/query_filter.h"

namespace hw::detail {

bool PassesFilter(const btCollisionObject* obj, const QueryFilter& filter) {
    void* user = obj->getUserPointer();
    if (!user) return false;
    // The kind must be read first, since it tells which record type the pointer may be cast to.
    if (*static_cast<OwnerKind*>(user) == OwnerKind::Body) {
        auto* body = static_cast<BodyRecord*>(user);
        return body->rb != filter.ignoreBody;
    }
    auto* col = static_cast<ColliderRecord*>(user);
    if (col->trigger && !filter.hitTriggers) return false;
    if (filter.ignoreBody && col->body && col->body->rb == filter.ignoreBody) return false;
    return true;
}

}  // namespace hw::detail
