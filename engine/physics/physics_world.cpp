/*
 * Ties the engine to the Bullet simulation held in impl_. The constructor hooks Step into the
 * fixed physics stage and the destructor unhooks it, while Of keeps one world per engine as a
 * service. Most other methods forward to impl_ or count its records. MarkChanged only raises
 * flags, leaving the rebuilding to later work in impl_.
 */
#include "engine/physics/physics_world.h"

#include "engine/engine.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine)) {
    systemId_ = engine_.AddSystem(Stage::FixedPhysics, [this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    // Runs before impl_ is destroyed, because the registered callback captures this and steps
    // through impl_.
    engine_.RemoveSystem(systemId_);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (auto* w = engine.GetService<PhysicsWorld>()) return *w;
    auto world = std::make_shared<PhysicsWorld>(engine);
    // Taken before the move below, which leaves world empty.
    PhysicsWorld& ref = *world;
    engine.SetService<PhysicsWorld>(std::move(world));
    return ref;
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));
    // Gravity is also stored per body, so bodies without gravity and kinematic ones get zero here.
    // Waking them lets a sleeping body react to the new value.
    for (BodyRecord* b : impl_->bodyOrder)
        if (b->body) {
            b->body->setGravity(b->gravity && !b->kinematic ? ToBt(g) : btVector3(0, 0, 0));
            b->body->activate(true);
        }
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    impl_->Step(dt);
}

std::size_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

PhysicsWorld::StepTimes PhysicsWorld::stepTimes() const {
    return impl_->stepTimes;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

std::size_t PhysicsWorld::staticColliderCount() const {
    std::size_t n = 0;
    // A trigger without a body counts in triggerCount instead, and colliders joined to a body
    // count in neither unless they are triggers.
    for (auto& [key, c] : impl_->colliders)
        if (!c->trigger && !c->body) ++n;
    return n;
}

std::size_t PhysicsWorld::triggerCount() const {
    std::size_t n = 0;
    for (auto& [key, c] : impl_->colliders)
        if (c->trigger) ++n;
    return n;
}

void PhysicsWorld::Register(Rigidbody& body) {
    impl_->RegisterBody(body);
}
void PhysicsWorld::Unregister(Rigidbody& body) {
    impl_->UnregisterBody(body);
}
void PhysicsWorld::Register(Collider& collider) {
    impl_->RegisterCollider(collider);
}
void PhysicsWorld::Unregister(Collider& collider) {
    impl_->UnregisterCollider(collider);
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (ColliderRecord* rec = PhysicsAccess::Record(collider)) {
        rec->shapeDirty = true;
        rec->attachDirty = true;
        impl_->dirty = true;
    }
}

}  // namespace hw
