/*
 * Ties collider components to the physics world: enabling registers a collider, and disabling or
 * destroying it unregisters it. A non-null record_ marks a registered collider, and it decides
 * whether Refresh does anything and how the attached body is found.
 */
#include "engine/physics/collider.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

Rigidbody* Collider::attachedRigidbody() const {
    if (ColliderRecord* rec = record_) {
        rec->world->Flush();
        // record_ is tested again instead of reusing rec, because Flush may have changed it.
        if (record_ && record_->body) return record_->body->rb;
        return nullptr;
    }
    // With no record, the search climbs from this object through its parents, passing over a body
    // that is not active and enabled.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::Refresh() {
    if (record_) PhysicsWorld::Of(engine()).MarkChanged(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(engine()).Register(*this);
}

void Collider::OnDisable() {
    if (ColliderRecord* rec = record_) rec->world->UnregisterCollider(*this);
}

void Collider::OnDestroy() {
    // The record may already be gone if the collider was disabled first. Unregistering comes
    // before the exits are delivered, and those need a world that still exists.
    if (ColliderRecord* rec = record_) rec->world->UnregisterCollider(*this);
    if (auto* world = engine().GetService<PhysicsWorld>()) world->impl().DeliverExitsOf(*this);
}

void Collider::Inspect(Inspector& in) const {
    in("isTrigger", isTrigger);
    in("center", center);
    in("friction", friction);
    in("bounciness", bounciness);
}

void BoxCollider::Inspect(Inspector& in) const {
    Collider::Inspect(in);
    in("size", size);
}

void SphereCollider::Inspect(Inspector& in) const {
    Collider::Inspect(in);
    in("radius", radius);
}

void CapsuleCollider::Inspect(Inspector& in) const {
    Collider::Inspect(in);
    in("radius", radius);
    in("height", height);
    in("direction", direction);
}

void ConvexHullCollider::Inspect(Inspector& in) const {
    Collider::Inspect(in);
    in("points", static_cast<int>(points.size()));
    in("mesh", mesh ? mesh->name : std::string());
}

void MeshCollider::Inspect(Inspector& in) const {
    Collider::Inspect(in);
    in("mesh", mesh ? mesh->name : std::string());
    in("triangles", mesh ? static_cast<int>(mesh->triangleCount()) : 0);
}

}  // namespace hw
