/*
 * Turns calls on the component into calls on its Bullet body, which BodyOf looks up and, when
 * needed, has built first. Without a body, velocities are kept in the pending fields and forces
 * are dropped. Setters and forces skip kinematic bodies, and otherwise wake the body so that the
 * change takes effect. Enabling registers the component with the world; disabling or destroying it
 * unregisters it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

namespace {

// The Bullet body, brought up to date first; nullptr while the component is not enabled.
btRigidBody* BodyOf(const Rigidbody& rb) {
    BodyRecord* rec = PhysicsAccess::Record(rb);
    if (!rec) return nullptr;
    // A record can exist before its body does, so even a const getter may trigger a flush here.
    // The result can still be null afterwards, and callers check for that.
    if (!rec->body) rec->world->Flush();
    return rec->body.get();
}

// Multiplies axis by axis, so a zero factor blocks that axis: (3, 4, 5) with factor (1, 0, 1)
// gives (3, 0, 5).
btVector3 Masked(const btVector3& v, const btVector3& factor) {
    return v * factor;
}

}  // namespace

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(*this)) return ToGlm(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (btRigidBody* b = BodyOf(*this)) {
        // The request is discarded, not saved in pendingVelocity_ for when the body turns dynamic.
        if (b->isKinematicObject()) return;
        b->setLinearVelocity(Masked(ToBt(v), b->getLinearFactor()));
        b->activate(true);
        return;
    }
    pendingVelocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(*this)) return ToGlm(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (btRigidBody* b = BodyOf(*this)) {
        if (b->isKinematicObject()) return;
        b->setAngularVelocity(Masked(ToBt(w), b->getAngularFactor()));
        b->activate(true);
        return;
    }
    pendingAngularVelocity_ = w;
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (btRigidBody* b = BodyOf(*this))
        return ToGlm(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return pendingVelocity_;
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = BodyOf(*this)) return ToGlm(b->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = BodyOf(*this);
    if (!b || b->isKinematicObject()) return;
    const btVector3 f = ToBt(force);
    // The floor keeps the mass factor positive when mass is zero or negative.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Scaling by mass cancels Bullet's division by it: 3 m/s² on a 2 kg body becomes 6 N.
            // Forces accumulate until the step, while the impulse cases below change velocity at
            // once.
            b->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * m);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = BodyOf(*this);
    if (!b || b->isKinematicObject()) return;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-free modes scale by the inertia, so the angular change is what was asked.
        t = b->getInvInertiaTensorWorld().inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(t);
    else
        b->applyTorqueImpulse(t);
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = BodyOf(*this);
    if (!b || b->isKinematicObject()) return;
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= std::max(mass, 1e-4f);
    // The lever arm runs from the centre of mass, not the object's origin, so a push through that
    // centre adds no spin.
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, rel);
    else
        b->applyImpulse(f, rel);
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(*this);
    // A component without a body reports false, the same as an awake one.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(*this)) b->activate(true);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(engine()).Register(*this);
}

void Rigidbody::OnDisable() {
    // The world comes from the record, not from PhysicsWorld::Of, which could create a new one
    // just to unregister.
    if (BodyRecord* rec = record_) rec->world->UnregisterBody(*this);
}

void Rigidbody::OnDestroy() {
    if (BodyRecord* rec = record_) rec->world->UnregisterBody(*this);
}

void Rigidbody::Inspect(Inspector& in) const {
    in("mass", mass);
    in("drag", drag);
    in("angularDrag", angularDrag);
    in("useGravity", useGravity);
    in("isKinematic", isKinematic);
    in("constraints", static_cast<unsigned>(constraints));
    in("centerOfMass", centerOfMass);
    in("maxAngularVelocity", maxAngularVelocity);
    // Read through the getters, so it shows the live value when a body exists and the pending one
    // otherwise.
    in("velocity", velocity());
    in("angularVelocity", angularVelocity());
}

}  // namespace hw
