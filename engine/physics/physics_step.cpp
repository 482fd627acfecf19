/*
 * Runs the physics step and keeps game objects and Bullet in agreement. Registering and
 * unregistering mark what has changed; Flush then attaches colliders to bodies, builds shapes and
 * rebuilds bodies before Bullet uses them. Step flushes, copies object poses and fields into
 * Bullet, flushes again for shapes found out of date, simulates, writes dynamic poses back and
 * finally reports contacts. Records belong to the colliders and bodies maps, while components,
 * Bullet user pointers and the other lists hold plain pointers to them, so each removal has to
 * clear those first.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

// Folds in one parent after another, from the object up to the root. A local position of (1, 0, 0)
// under a parent at (10, 0, 0) with scale 2 and no rotation gives (12, 0, 0). Scales multiply per
// axis, so the skew of a rotated child under an uneven scale is not represented.
Pose detail::WorldPose(const GameObject& object) {
    const Transform& t = object.transform();
    Pose pose{t.localPosition, t.localRotation, t.localScale};
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        const Transform& pt = p->transform();
        pose.position = pt.localPosition + pt.localRotation * (pt.localScale * pose.position);
        pose.rotation = pt.localRotation * pose.rotation;
        pose.scale = pt.localScale * pose.scale;
    }
    return pose;
}

void detail::SetWorldPose(GameObject& object, const glm::vec3& position, const glm::quat& rotation) {
    Transform& t = object.transform();
    if (GameObject* parent = object.parent()) {
        const Pose p = WorldPose(*parent);
        const glm::quat inv = glm::inverse(p.rotation);
        glm::vec3 local = inv * (position - p.position);
        // On an axis the parent scales to zero, no local value can reach the wanted position, so 0
        // is stored instead of dividing. Otherwise this undoes WorldPose: world x 12 under a
        // parent at 10 with scale 2 gives 1.
        for (int i = 0; i < 3; ++i) local[i] = p.scale[i] != 0.0f ? local[i] / p.scale[i] : 0.0f;
        t.localPosition = local;
        t.localRotation = glm::normalize(inv * rotation);
    } else {
        t.localPosition = position;
        t.localRotation = glm::normalize(rotation);
    }
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Static scenery is moved by hand (see SyncColliderObjects), so only moving objects need new bounds.
    world->setForceUpdateAllAabbs(false);
}

// Takes the objects out of Bullet before their records are freed, and clears the components'
// pointers so that an unregister call arriving later finds no record and returns.
PhysicsWorld::Impl::~Impl() {
    for (auto& [key, rec] : colliders) {
        if (rec->inWorld) world->removeCollisionObject(rec->object.get());
        PhysicsAccess::Record(*rec->col) = nullptr;
    }
    for (auto& [key, rec] : bodies) {
        if (rec->inWorld) world->removeRigidBody(rec->body.get());
        PhysicsAccess::Record(*rec->rb) = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

// Finds the nearest body, starting at the collider's own object and going up. A Rigidbody without
// a record is passed over, so the collider can belong to one higher up.
BodyRecord* PhysicsWorld::Impl::FindBodyFor(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = GameObject::As<Rigidbody>(comp.get())) {
                BodyRecord* rec = PhysicsAccess::Record(*rb);
                if (rec) return rec;
            }
    return nullptr;
}

void PhysicsWorld::Impl::RegisterBody(Rigidbody& rb) {
    if (PhysicsAccess::Record(rb)) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->world = this;
    rec->rb = &rb;
    rec->id = nextId++;
    PhysicsAccess::Record(rb) = rec.get();
    bodyOrder.push_back(rec.get());
    const int id = rec->id;
    bodies[id] = std::move(rec);
    // The new body may be nearer to some colliders than the one they have now. Marking them is
    // enough; ResolveColliders leaves those whose attachment turns out the same.
    for (auto& [key, c] : colliders) c->attachDirty = true;
    dirty = true;
}

void PhysicsWorld::Impl::UnregisterBody(Rigidbody& rb) {
    BodyRecord* rec = PhysicsAccess::Record(rb);
    if (!rec) return;
    // A body that was built leaves no old starting velocity behind for its next registration. One
    // that was never built keeps the velocity still waiting to be applied.
    if (rec->body) {
        PhysicsAccess::PendingVelocity(rb) = glm::vec3(0.0f);
        PhysicsAccess::PendingAngularVelocity(rb) = glm::vec3(0.0f);
    }
    if (rec->inWorld) world->removeRigidBody(rec->body.get());
    // With neither a body nor an object in the world, these colliders fail the attachment test in
    // ResolveColliders and are built again, as scenery or as part of another body.
    for (ColliderRecord* c : rec->colliders) {
        c->body = nullptr;
        c->childIndex = -1;
        c->attachDirty = true;
    }
    for (ColliderRecord* t : rec->triggers) {
        // The trigger lives on and must drop its pointer to the body before the body is freed.
        if (t->object && rec->body) t->object->setIgnoreCollisionCheck(rec->body.get(), false);
        t->body = nullptr;
        t->attachDirty = true;
    }
    for (auto& [key, c] : colliders) c->attachDirty = true;
    PhysicsAccess::Record(rb) = nullptr;
    std::erase(bodyOrder, rec);
    // Copied because the erase frees the record that holds the id.
    const int id = rec->id;
    bodies.erase(id);
    dirty = true;
}

// A new record starts with both dirty flags set, so the next Flush builds its shape and attaches
// it. A second call for the same collider does nothing.
void PhysicsWorld::Impl::RegisterCollider(Collider& c) {
    if (PhysicsAccess::Record(c)) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->world = this;
    rec->col = &c;
    rec->id = nextId++;
    PhysicsAccess::Record(c) = rec.get();
    const int id = rec->id;
    colliders[id] = std::move(rec);
    dirty = true;
}

// Takes a collider out of Bullet and off its body, but keeps the record and its shape. Own objects
// leave the world before they are freed.
void PhysicsWorld::Impl::DetachCollider(ColliderRecord& rec) {
    if (rec.inWorld) {
        world->removeCollisionObject(rec.object.get());
        rec.inWorld = false;
        std::erase(ownObjects, &rec);
    }
    if (rec.body) {
        BodyRecord& b = *rec.body;
        if (rec.trigger) {
            if (rec.object && b.body) rec.object->setIgnoreCollisionCheck(b.body.get(), false);
            std::erase(b.triggers, &rec);
        } else {
            std::erase(b.colliders, &rec);
            // The body's compound still lists this shape until Flush rebuilds it, so the body must
            // not be simulated or queried before then.
            b.shapeDirty = true;
            dirty = true;
        }
    }
    rec.body = nullptr;
    rec.childIndex = -1;
    rec.object.reset();
}

void PhysicsWorld::Impl::UnregisterCollider(Collider& c) {
    ColliderRecord* rec = PhysicsAccess::Record(c);
    if (!rec) return;
    // The exits are queued while the record still exists. Once the component's pointer is cleared,
    // DeliverTrigger skips this collider and tells the other one.
    QueueExitsOf(*rec);
    DetachCollider(*rec);
    PhysicsAccess::Record(c) = nullptr;
    const int id = rec->id;
    colliders.erase(id);
}

// Gives each marked collider its nearest body and a fresh shape. A solid one joins the body's
// child list and has the body rebuilt; a trigger, or a collider without a body, gets an object of
// its own.
void PhysicsWorld::Impl::ResolveColliders() {
    for (auto& [key, recPtr] : colliders) {
        ColliderRecord& rec = *recPtr;
        if (!rec.attachDirty && !rec.shapeDirty) continue;
        rec.attachDirty = false;
        BodyRecord* want = FindBodyFor(*rec.col);
        const bool trigger = rec.col->isTrigger;
        const bool wantDynamic = want && !want->rb->isKinematic && !trigger;
        // The same body is not enough: the collider must also really be placed, in the world by
        // itself or as a solid part of a body. Scenery whose body was just removed has null on
        // both sides here, and is still rebuilt because it is not in the world.
        const bool attachmentSame = want == rec.body && trigger == rec.trigger && rec.shape &&
                                    (rec.inWorld || (rec.body && !rec.trigger));
        if (attachmentSame && !rec.shapeDirty) continue;
        // Detaching must come before BuildShape, which frees the shape the world may still be
        // using.
        DetachCollider(rec);
        rec.trigger = trigger;
        BuildShape(rec, WorldPose(rec.col->gameObject()).scale, wantDynamic);
        rec.body = want;
        if (want && !trigger) {
            want->colliders.push_back(&rec);
            want->shapeDirty = true;
        } else {
            if (want) want->triggers.push_back(&rec);
            AddColliderObject(rec);
        }
    }
}

// Copies mass, kind, gravity and constraints from the component into Bullet and remembers them, so
// SyncBodiesIn can notice the next change. It needs the body and its compound to exist.
void PhysicsWorld::Impl::ApplyBodyFlags(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    btRigidBody& body = *rec.body;
    // Bullet reads a mass of zero as immovable, so a dynamic body keeps at least a tiny one.
    rec.mass = std::max(rb.mass, 1e-4f);
    rec.kinematic = rb.isKinematic;
    rec.gravity = rb.useGravity;
    rec.constraints = rb.constraints;
    btVector3 inertia(0, 0, 0);
    if (rec.kinematic) {
        body.setMassProps(0, inertia);
        // setMassProps(0) marks the body static; a kinematic body is not.
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (rec.compound->getNumChildShapes() > 0) {
            rec.compound->calculateLocalInertia(rec.mass, inertia);
        } else {
            // Without colliders there is no shape to take the inertia from, so a solid ball of
            // radius 0.5 stands in: a mass of 10 gives 0.4 * 10 * 0.25 = 1 on each axis.
            const float r = 0.5f;
            inertia.setValue(0.4f * rec.mass * r * r, 0.4f * rec.mass * r * r, 0.4f * rec.mass * r * r);
        }
        body.setMassProps(rec.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The state has to be forced, since Bullet's ordinary setter will not leave
        // DISABLE_DEACTIVATION, which the kinematic branch sets.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // A frozen axis gets factor 0, which cancels forces and impulses along it; a free one gets 1.
    auto axis = [&](RigidbodyConstraints f) { return HasFlag(rec.constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                   axis(RigidbodyConstraints::FreezePositionY),
                                   axis(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                    axis(RigidbodyConstraints::FreezeRotationY),
                                    axis(RigidbodyConstraints::FreezeRotationZ)));
    // Without this flag Bullet would put the world's gravity back when the body is added, undoing
    // useGravity.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rec.gravity && !rec.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
}

// Builds the compound from the body's solid colliders, then creates the Bullet body or gives the
// existing one the new shape. An existing body keeps its velocity. The colliders' shapes must
// already be built.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    const Pose pose = WorldPose(rb.gameObject());
    rec.centerOfMass = rb.centerOfMass;
    rec.objectScale = pose.scale;
    // Bullet takes a body's origin as its centre of mass, so the frame sits there and the children
    // are shifted to match. With the object at (0, 1, 0) and a centre of mass of (0, -0.5, 0), the
    // frame is at (0, 0.5, 0) and a collider at the object's origin becomes a child at (0, 0.5,
    // 0).
    const glm::vec3 framePos = pose.position + pose.rotation * (pose.scale * rb.centerOfMass);
    const glm::quat invFrame = glm::inverse(pose.rotation);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.colliders.size()));
    float friction = 0, restitution = 0;
    for (std::size_t i = 0; i < rec.colliders.size(); ++i) {
        ColliderRecord& c = *rec.colliders[i];
        const Pose cp = WorldPose(c.col->gameObject());
        const glm::vec3 center = cp.position + cp.rotation * (cp.scale * c.col->center);
        const glm::vec3 localPos = invFrame * (center - framePos);
        const glm::quat localRot = invFrame * cp.rotation;
        compound->addChildShape(MakeTransform(localPos, localRot), c.shape.get());
        // Child number and list position must agree, because ColliderOf uses Bullet's child index
        // to pick from this list.
        c.childIndex = static_cast<int>(i);
        friction += c.col->friction;
        restitution += c.col->bounciness;
    }
    if (!rec.colliders.empty()) {
        // Bullet has one friction and one bounciness per body, so the colliders' values are
        // averaged: 0.2 and 0.6 give 0.4.
        friction /= static_cast<float>(rec.colliders.size());
        restitution /= static_cast<float>(rec.colliders.size());
    } else {
        friction = 0.6f;
    }
    const btTransform frame = MakeTransform(framePos, pose.rotation);
    if (!rec.body) {
        rec.motion.pose = frame;
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, &rec.motion, compound.get());
        // Damping stays off in Bullet because SyncBodiesIn applies the component's drag itself.
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = 0.02f;
        info.m_angularSleepingThreshold = 0.02f;
        rec.body = std::make_unique<btRigidBody>(info);
        rec.body->setUserPointer(&rec);
        rec.body->setWorldTransform(frame);
        rec.body->setInterpolationWorldTransform(frame);
        rec.body->setLinearVelocity(ToBt(PhysicsAccess::PendingVelocity(rb)));
        rec.body->setAngularVelocity(ToBt(PhysicsAccess::PendingAngularVelocity(rb)));
    } else {
        // The body leaves the world before its shape changes, so contacts cached for the old
        // children are dropped with it.
        if (rec.inWorld) world->removeRigidBody(rec.body.get());
        rec.inWorld = false;
        rec.body->setCollisionShape(compound.get());
        rec.body->setWorldTransform(frame);
        rec.body->setInterpolationWorldTransform(frame);
        rec.motion.pose = frame;
    }
    // The old compound is freed here, after the body has been pointed at the new one.
    rec.compound = std::move(compound);
    rec.body->setFriction(friction);
    rec.body->setRestitution(restitution);
    ApplyBodyFlags(rec);
    // Fast cars on thin ramps: sweep a sphere when a step moves more than half the smallest size.
    btVector3 aabbMin, aabbMax;
    rec.compound->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    const btVector3 ext = aabbMax - aabbMin;
    const float smallest = rec.colliders.empty() ? 0.0f : std::min(ext.x(), std::min(ext.y(), ext.z()));
    if (smallest > 0.0f) {
        // For a smallest side of 1, sweeping starts at moves above 0.5 per step and uses a ball of
        // radius 0.4, which fits inside the body.
        rec.body->setCcdMotionThreshold(smallest * 0.5f);
        rec.body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    const int group = rec.kinematic ? kKinematicGroup : kDynamicGroup;
    const int mask = rec.kinematic ? kKinematicMask : kDynamicMask;
    world->addRigidBody(rec.body.get(), group, mask);
    rec.inWorld = true;
    // Triggers placed before this body was built could not be told to ignore it then.
    for (ColliderRecord* t : rec.triggers)
        if (t->object) t->object->setIgnoreCollisionCheck(rec.body.get(), true);
    rec.lastPosition = pose.position;
    rec.lastRotation = pose.rotation;
    rec.shapeDirty = false;
}

// Applies the pending changes. Colliders go first because bodies take their shapes and child lists
// from them. Afterwards each registered body has a Bullet body, which the step relies on.
// Detaching a solid collider sets dirty again meanwhile; the next call then just finds little to
// do.
void PhysicsWorld::Impl::Flush() {
    if (!dirty) return;
    dirty = false;
    ResolveColliders();
    for (BodyRecord* b : bodyOrder)
        if (b->shapeDirty || !b->body) RebuildBody(*b);
}

// Brings component fields and object poses into Bullet before the step, then applies drag, frozen
// axes and the spin limit. The fields are plain values, so changes are found by comparing them
// with what was last applied.
void PhysicsWorld::Impl::SyncBodiesIn(float dt) {
    for (BodyRecord* recPtr : bodyOrder) {
        BodyRecord& rec = *recPtr;
        Rigidbody& rb = *rec.rb;
        if (rb.centerOfMass != rec.centerOfMass) {
            // A new centre of mass moves the body's frame and its children, so it takes a full
            // rebuild, which also applies the other fields.
            RebuildBody(rec);
        } else if (rb.isKinematic != rec.kinematic) {
            // Switching kind changes the collision groups: take the body out and put it back.
            world->removeRigidBody(rec.body.get());
            ApplyBodyFlags(rec);
            world->addRigidBody(rec.body.get(), rec.kinematic ? kKinematicGroup : kDynamicGroup,
                                rec.kinematic ? kKinematicMask : kDynamicMask);
        } else if (std::max(rb.mass, 1e-4f) != rec.mass || rb.useGravity != rec.gravity ||
                   rb.constraints != rec.constraints) {
            ApplyBodyFlags(rec);
        }
        btRigidBody& body = *rec.body;
        const Pose pose = WorldPose(rb.gameObject());
        const glm::vec3 framePos = pose.position + pose.rotation * (pose.scale * rec.centerOfMass);
        if (rec.kinematic) {
            rec.motion.pose = MakeTransform(framePos, pose.rotation);
        } else if (PoseMoved(rec.lastPosition, rec.lastRotation, pose.position, pose.rotation)) {
            // Moved by a rule or a tween: the body jumps there and keeps its velocity.
            const btTransform frame = MakeTransform(framePos, pose.rotation);
            body.setWorldTransform(frame);
            body.setInterpolationWorldTransform(frame);
            body.activate(true);
            world->updateSingleAabb(&body);
        }
        rec.lastPosition = pose.position;
        rec.lastRotation = pose.rotation;
        if (rec.kinematic || !body.isActive()) continue;
        // Dividing rather than subtracting keeps strong drag from turning the velocity round: drag
        // 2 over 0.02 seconds divides by 1.04, so 10 becomes about 9.62. Negative drag counts as
        // none.
        btVector3 v = body.getLinearVelocity() / (1.0f + std::max(0.0f, rb.drag) * dt);
        btVector3 w = body.getAngularVelocity() / (1.0f + std::max(0.0f, rb.angularDrag) * dt);
        v *= body.getLinearFactor();
        w *= body.getAngularFactor();
        const float maxW = std::max(0.0f, rb.maxAngularVelocity);
        // Scales the spin down and keeps its axis: a length of 14 with a limit of 7 is halved. The
        // strict comparison also keeps a zero spin from being divided by its own length.
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
}

// Moves triggers and scenery that follow their game objects by hand, going from the cheapest test
// to the dearest: unchanged local poses, then scale, then world pose.
void PhysicsWorld::Impl::SyncColliderObjects() {
    for (ColliderRecord* recPtr : ownObjects) {
        ColliderRecord& rec = *recPtr;
        // Most colliders are scenery that never moves; their world pose is not worked out again.
        if (rec.restPose.Same(rec.col->gameObject())) continue;
        const Pose pose = WorldPose(rec.col->gameObject());
        if (glm::any(glm::greaterThan(glm::abs(pose.scale - rec.builtScale), glm::vec3(1e-5f)))) {
            // A scale change needs a new shape.
            rec.shapeDirty = true;
            // The rebuild is left to the second Flush in Step, as doing it here would change
            // ownObjects during the loop over it.
            dirty = true;
            rec.restPose.Clear();
            continue;
        }
        if (!PoseMoved(rec.lastPosition, rec.lastRotation, pose.position, pose.rotation)) {
            // lastPosition is not touched, so it still holds the pose Bullet was given and a slow
            // drift is measured against that.
            rec.restPose.Take(rec.col->gameObject());
            continue;
        }
        rec.restPose.Clear();
        const glm::vec3 center = pose.position + pose.rotation * (pose.scale * rec.col->center);
        rec.object->setWorldTransform(MakeTransform(center, pose.rotation));
        rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
        world->UpdateBounds(*rec.object);
        rec.lastPosition = pose.position;
        rec.lastRotation = pose.rotation;
    }
}

// Copies the simulated poses to the game objects of dynamic bodies; for kinematic ones the object
// leads and the body follows.
void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord* recPtr : bodyOrder) {
        BodyRecord& rec = *recPtr;
        if (rec.kinematic) continue;
        const btTransform& frame = rec.body->getWorldTransform();
        const glm::quat rot = glm::normalize(ToGlm(frame.getRotation()));
        // Goes back from the centre of mass to the object's origin, the reverse of RebuildBody: a
        // frame at (0, 0.5, 0) with a centre of mass of (0, -0.5, 0) puts the object at (0, 1, 0).
        const glm::vec3 pos = ToGlm(frame.getOrigin()) - rot * (rec.objectScale * rec.centerOfMass);
        SetWorldPose(rec.rb->gameObject(), pos, rot);
        // Reads the pose back instead of keeping pos and rot, because going through the parent's
        // space rounds. SyncBodiesIn will work out this same value and so does not mistake the
        // write for a move.
        const Pose after = WorldPose(rec.rb->gameObject());
        rec.lastPosition = after.position;
        rec.lastRotation = after.rotation;
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Flush();
    SyncBodiesIn(dt);
    SyncColliderObjects();
    // Rebuilds colliders whose scale SyncColliderObjects found changed, before Bullet steps with
    // the old shapes.
    Flush();
    for (BodyRecord* b : bodyOrder) {
        // Saved after drag and before the solver, so DeliverCollision can tell the speed of an
        // impact that the solver has already absorbed.
        b->stepLinearVelocity = b->body->getLinearVelocity();
        b->stepAngularVelocity = b->body->getAngularVelocity();
        b->stepCenterOfMass = b->body->getCenterOfMassPosition();
    }
    const auto bulletStart = Clock::now();
    // With zero substeps Bullet advances once by exactly dt, without saving up time or
    // interpolating.
    world->stepSimulation(dt, 0, dt);
    const auto bulletEnd = Clock::now();
    WriteBack();
    ++steps;
    // Runs after WriteBack, so components called from here see the poses of this step. What they
    // register or remove is picked up by the next Flush.
    Report();
    stepTimes.bullet += std::chrono::duration<double>(bulletEnd - bulletStart).count();
    stepTimes.total += std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace hw
