#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/sphere_sweep.h"

namespace hw {

using namespace detail;

namespace {

// Collision groups: statics only meet dynamic bodies; triggers sense bodies, not scenery or triggers.
constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr int kTriggerGroup = 8;
constexpr int kDynamicMask = kDynamicGroup | kStaticGroup | kKinematicGroup | kTriggerGroup;
constexpr int kStaticMask = kDynamicGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup;
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup;

// A contact closer than this keeps a collision pair touching; resting contacts hover around zero.
constexpr float kTouchDistance = 0.01f;

bool PoseMoved(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    const glm::vec3 d = p1 - p0;
    if (glm::dot(d, d) > 1e-10f * std::max(1.0f, glm::dot(p0, p0))) return true;
    return std::abs(glm::dot(q0, q1)) < 1.0f - 1e-7f;
}

btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

std::uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

}  // namespace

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
        for (int i = 0; i < 3; ++i) local[i] = p.scale[i] != 0.0f ? local[i] / p.scale[i] : 0.0f;
        t.localPosition = local;
        t.localRotation = glm::normalize(inv * rotation);
    } else {
        t.localPosition = position;
        t.localRotation = glm::normalize(rotation);
    }
}

namespace {

// Switched off, destroyed or about to be: such an object hears no more reports.
bool Gone(const GameObject& object) {
    if (object.destroyed() || !object.activeInHierarchy()) return true;
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}

bool Gone(const Component& c) {
    return !c.isActiveAndEnabled() || c.destroyPending() || Gone(c.gameObject());
}

}  // namespace

// ---- Impl ----

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(ToBt(gravity));
    // Static scenery is moved by hand (see SyncColliderObjects), so only moving objects need new bounds.
    world->setForceUpdateAllAabbs(false);
}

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

BodyRecord* PhysicsWorld::Impl::FindBodyFor(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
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
    for (auto& [key, c] : colliders) c->attachDirty = true;
    dirty = true;
}

void PhysicsWorld::Impl::UnregisterBody(Rigidbody& rb) {
    BodyRecord* rec = PhysicsAccess::Record(rb);
    if (!rec) return;
    if (rec->body) {
        PhysicsAccess::PendingVelocity(rb) = glm::vec3(0.0f);
        PhysicsAccess::PendingAngularVelocity(rb) = glm::vec3(0.0f);
    }
    if (rec->inWorld) world->removeRigidBody(rec->body.get());
    for (ColliderRecord* c : rec->colliders) {
        c->body = nullptr;
        c->childIndex = -1;
        c->attachDirty = true;
    }
    for (ColliderRecord* t : rec->triggers) {
        if (t->object && rec->body) t->object->setIgnoreCollisionCheck(rec->body.get(), false);
        t->body = nullptr;
        t->attachDirty = true;
    }
    for (auto& [key, c] : colliders) c->attachDirty = true;
    PhysicsAccess::Record(rb) = nullptr;
    std::erase(bodyOrder, rec);
    const int id = rec->id;
    bodies.erase(id);
    dirty = true;
}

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
    QueueExitsOf(*rec);
    DetachCollider(*rec);
    PhysicsAccess::Record(c) = nullptr;
    const int id = rec->id;
    colliders.erase(id);
}

void PhysicsWorld::Impl::QueueExitsOf(const ColliderRecord& rec) {
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->second.idA == rec.id || it->second.idB == rec.id) {
            pendingExits.push_back(it->second);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = touchingPairs.begin(); it != touchingPairs.end();) {
        if (it->second.idA == rec.id || it->second.idB == rec.id)
            it = touchingPairs.erase(it);
        else
            ++it;
    }
}

void PhysicsWorld::Impl::DeliverExitsOf(const Collider& c) {
    // A destroyed collider cannot be handed out later, so its exits go now.
    std::vector<PairRecord> now;
    for (auto it = pendingExits.begin(); it != pendingExits.end();) {
        if (it->a.get() == &c || it->b.get() == &c || !it->a || !it->b) {
            now.push_back(*it);
            it = pendingExits.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : now) DeliverTrigger(p, TriggerPhase::Exit);
}

void PhysicsWorld::Impl::BuildShape(ColliderRecord& rec, const glm::vec3& scale, bool forDynamicBody) {
    Collider& c = *rec.col;
    rec.shape.reset();
    rec.meshArray.reset();
    rec.vertices.clear();
    rec.indices.clear();
    const glm::vec3 s = glm::abs(scale);
    auto hullOf = [&](const std::vector<glm::vec3>& pts) -> std::unique_ptr<btCollisionShape> {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const auto& p : pts) hull->addPoint(ToBt(p * s), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.02f);
        return hull;
    };
    switch (c.shape()) {
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider&>(c);
            glm::vec3 half = glm::max(glm::abs(box.size) * s * 0.5f, glm::vec3(0.001f));
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
            rec.shape = std::move(shape);
            break;
        }
        case ColliderShape::Sphere: {
            auto& sphere = static_cast<SphereCollider&>(c);
            rec.shape = std::make_unique<btSphereShape>(
                std::max(0.001f, sphere.radius * std::max(s.x, std::max(s.y, s.z))));
            break;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            const int dir = std::clamp(cap.direction, 0, 2);
            const float axisScale = s[dir];
            const float radialScale = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
            const float radius = std::max(0.001f, cap.radius * radialScale);
            const float cylinder = std::max(0.0f, cap.height * axisScale - 2.0f * radius);
            if (dir == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (dir == 2)
                rec.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                rec.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
        case ColliderShape::ConvexHull: {
            auto& hull = static_cast<ConvexHullCollider&>(c);
            const std::vector<glm::vec3>& pts =
                !hull.points.empty() || !hull.mesh ? hull.points : hull.mesh->positions;
            if (pts.empty()) {
                LogWarning("ConvexHullCollider on \"" + c.gameObject().name +
                           "\" has no points; using a small sphere");
                rec.shape = std::make_unique<btSphereShape>(0.05f);
            } else {
                rec.shape = hullOf(pts);
            }
            break;
        }
        case ColliderShape::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            if (!mc.mesh || mc.mesh->positions.empty() || mc.mesh->triangleCount() == 0) {
                LogWarning("MeshCollider on \"" + c.gameObject().name +
                           "\" has no triangles; it collides with nothing");
                rec.shape = std::make_unique<btEmptyShape>();
                break;
            }
            if (forDynamicBody) {
                LogWarning("MeshCollider on \"" + c.gameObject().name +
                           "\" belongs to a dynamic body; it collides as the convex hull of its vertices");
                rec.shape = hullOf(mc.mesh->positions);
                break;
            }
            const Mesh& m = *mc.mesh;
            rec.vertices.reserve(m.positions.size() * 3);
            for (const auto& p : m.positions) {
                rec.vertices.push_back(p.x * scale.x);
                rec.vertices.push_back(p.y * scale.y);
                rec.vertices.push_back(p.z * scale.z);
            }
            const std::size_t vertexCount = m.positions.size();
            rec.indices.reserve(m.triangleCount() * 3);
            std::size_t dropped = 0;
            for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                if (m.indices[t] >= vertexCount || m.indices[t + 1] >= vertexCount ||
                    m.indices[t + 2] >= vertexCount) {
                    ++dropped;
                    continue;
                }
                for (int k = 0; k < 3; ++k) rec.indices.push_back(static_cast<int>(m.indices[t + k]));
            }
            if (dropped)
                LogWarning("MeshCollider on \"" + c.gameObject().name + "\": " + std::to_string(dropped) +
                           " triangles with indices past the vertex list were left out");
            if (rec.indices.empty()) {
                rec.shape = std::make_unique<btEmptyShape>();
                break;
            }
            rec.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(rec.indices.size() / 3), rec.indices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(vertexCount), rec.vertices.data(),
                static_cast<int>(3 * sizeof(btScalar)));
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true, true);
            break;
        }
    }
    rec.builtScale = scale;
    rec.shapeDirty = false;
}

void PhysicsWorld::Impl::AddColliderObject(ColliderRecord& rec) {
    const Pose pose = WorldPose(rec.col->gameObject());
    const glm::vec3 center = pose.position + pose.rotation * (pose.scale * rec.col->center);
    if (!rec.object) rec.object = std::make_unique<btCollisionObject>();
    btCollisionObject& obj = *rec.object;
    obj.setCollisionShape(rec.shape.get());
    obj.setWorldTransform(MakeTransform(center, pose.rotation));
    obj.setInterpolationWorldTransform(obj.getWorldTransform());
    obj.setUserPointer(&rec);
    obj.setFriction(rec.col->friction);
    obj.setRestitution(rec.col->bounciness);
    rec.lastPosition = pose.position;
    rec.lastRotation = pose.rotation;
    if (rec.trigger) {
        obj.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
        obj.forceActivationState(DISABLE_DEACTIVATION);
        if (rec.body && rec.body->body) obj.setIgnoreCollisionCheck(rec.body->body.get(), true);
        world->addCollisionObject(&obj, kTriggerGroup, kTriggerMask);
    } else {
        obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world->addCollisionObject(&obj, kStaticGroup, kStaticMask);
    }
    rec.inWorld = true;
    ownObjects.push_back(&rec);
}

void PhysicsWorld::Impl::ResolveColliders() {
    for (auto& [key, recPtr] : colliders) {
        ColliderRecord& rec = *recPtr;
        if (!rec.attachDirty && !rec.shapeDirty) continue;
        rec.attachDirty = false;
        BodyRecord* want = FindBodyFor(*rec.col);
        const bool trigger = rec.col->isTrigger;
        const bool wantDynamic = want && !want->rb->isKinematic && !trigger;
        const bool attachmentSame = want == rec.body && trigger == rec.trigger && rec.shape &&
                                    (rec.inWorld || (rec.body && !rec.trigger));
        if (attachmentSame && !rec.shapeDirty) continue;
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

void PhysicsWorld::Impl::ApplyBodyFlags(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    btRigidBody& body = *rec.body;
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
            const float r = 0.5f;
            inertia.setValue(0.4f * rec.mass * r * r, 0.4f * rec.mass * r * r, 0.4f * rec.mass * r * r);
        }
        body.setMassProps(rec.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    auto axis = [&](RigidbodyConstraints f) { return HasFlag(rec.constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                   axis(RigidbodyConstraints::FreezePositionY),
                                   axis(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                    axis(RigidbodyConstraints::FreezeRotationY),
                                    axis(RigidbodyConstraints::FreezeRotationZ)));
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rec.gravity && !rec.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    const Pose pose = WorldPose(rb.gameObject());
    rec.centerOfMass = rb.centerOfMass;
    rec.objectScale = pose.scale;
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
        c.childIndex = static_cast<int>(i);
        friction += c.col->friction;
        restitution += c.col->bounciness;
    }
    if (!rec.colliders.empty()) {
        friction /= static_cast<float>(rec.colliders.size());
        restitution /= static_cast<float>(rec.colliders.size());
    } else {
        friction = 0.6f;
    }
    const btTransform frame = MakeTransform(framePos, pose.rotation);
    if (!rec.body) {
        rec.motion.pose = frame;
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, &rec.motion, compound.get());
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
        if (rec.inWorld) world->removeRigidBody(rec.body.get());
        rec.inWorld = false;
        rec.body->setCollisionShape(compound.get());
        rec.body->setWorldTransform(frame);
        rec.body->setInterpolationWorldTransform(frame);
        rec.motion.pose = frame;
    }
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
        rec.body->setCcdMotionThreshold(smallest * 0.5f);
        rec.body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    const int group = rec.kinematic ? kKinematicGroup : kDynamicGroup;
    const int mask = rec.kinematic ? kKinematicMask : kDynamicMask;
    world->addRigidBody(rec.body.get(), group, mask);
    rec.inWorld = true;
    for (ColliderRecord* t : rec.triggers)
        if (t->object) t->object->setIgnoreCollisionCheck(rec.body.get(), true);
    rec.lastPosition = pose.position;
    rec.lastRotation = pose.rotation;
    rec.shapeDirty = false;
}

void PhysicsWorld::Impl::Flush() {
    if (!dirty) return;
    dirty = false;
    ResolveColliders();
    for (BodyRecord* b : bodyOrder)
        if (b->shapeDirty || !b->body) RebuildBody(*b);
}

void PhysicsWorld::Impl::SyncBodiesIn(float dt) {
    for (BodyRecord* recPtr : bodyOrder) {
        BodyRecord& rec = *recPtr;
        Rigidbody& rb = *rec.rb;
        if (rb.centerOfMass != rec.centerOfMass) {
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
        btVector3 v = body.getLinearVelocity() / (1.0f + std::max(0.0f, rb.drag) * dt);
        btVector3 w = body.getAngularVelocity() / (1.0f + std::max(0.0f, rb.angularDrag) * dt);
        v *= body.getLinearFactor();
        w *= body.getAngularFactor();
        const float maxW = std::max(0.0f, rb.maxAngularVelocity);
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
}

void PhysicsWorld::Impl::SyncColliderObjects() {
    for (ColliderRecord* recPtr : ownObjects) {
        ColliderRecord& rec = *recPtr;
        const Pose pose = WorldPose(rec.col->gameObject());
        if (glm::any(glm::greaterThan(glm::abs(pose.scale - rec.builtScale), glm::vec3(1e-5f)))) {
            // A scale change needs a new shape.
            rec.shapeDirty = true;
            dirty = true;
            continue;
        }
        if (!PoseMoved(rec.lastPosition, rec.lastRotation, pose.position, pose.rotation)) continue;
        const glm::vec3 center = pose.position + pose.rotation * (pose.scale * rec.col->center);
        rec.object->setWorldTransform(MakeTransform(center, pose.rotation));
        rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
        world->updateSingleAabb(rec.object.get());
        rec.lastPosition = pose.position;
        rec.lastRotation = pose.rotation;
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord* recPtr : bodyOrder) {
        BodyRecord& rec = *recPtr;
        if (rec.kinematic) continue;
        const btTransform& frame = rec.body->getWorldTransform();
        const glm::quat rot = glm::normalize(ToGlm(frame.getRotation()));
        const glm::vec3 pos = ToGlm(frame.getOrigin()) - rot * (rec.objectScale * rec.centerOfMass);
        SetWorldPose(rec.rb->gameObject(), pos, rot);
        const Pose after = WorldPose(rec.rb->gameObject());
        rec.lastPosition = after.position;
        rec.lastRotation = after.rotation;
    }
}

ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* obj, int index) const {
    if (!obj) return nullptr;
    void* user = obj->getUserPointer();
    if (!user) return nullptr;
    if (*static_cast<OwnerKind*>(user) == OwnerKind::Collider) return static_cast<ColliderRecord*>(user);
    auto* body = static_cast<BodyRecord*>(user);
    if (body->colliders.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(body->colliders.size())) return body->colliders[index];
    return body->colliders.front();
}

void PhysicsWorld::Impl::GatherPairs(std::map<std::uint64_t, PairRecord>& triggersNow,
                                     std::map<std::uint64_t, PairRecord>& touchingNow) {
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int contacts = manifold->getNumContacts();
        if (contacts == 0) continue;
        for (int i = 0; i < contacts; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            ColliderRecord* a = ColliderOf(manifold->getBody0(), pt.m_index0);
            ColliderRecord* b = ColliderOf(manifold->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            const bool trigger = a->trigger || b->trigger;
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            auto& target = trigger ? triggersNow : touchingNow;
            const std::uint64_t key = PairKey(a->id, b->id);
            if (target.count(key)) continue;
            // Bullet's normal points from body1 towards body0; keep it pointing towards the lower id.
            glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
            if (a->id > b->id) {
                std::swap(a, b);
                n = -n;
            }
            PairRecord p;
            p.idA = a->id;
            p.idB = b->id;
            p.a = Handle<Collider>(a->col);
            p.b = Handle<Collider>(b->col);
            p.bodyObjectA = a->body ? Handle<GameObject>(&a->body->rb->gameObject()) : Handle<GameObject>();
            p.bodyObjectB = b->body ? Handle<GameObject>(&b->body->rb->gameObject()) : Handle<GameObject>();
            p.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            p.normalTowardsA = n;
            target.emplace(key, std::move(p));
        }
    }
}

void PhysicsWorld::Impl::DeliverTo(GameObject* object, const std::function<void(Component&)>& call) {
    if (!object || Gone(*object)) return;
    auto list = object->components();
    for (auto& comp : list) {
        if (Gone(*object)) return;
        if (!comp->isActiveAndEnabled() || comp->destroyPending()) continue;
        call(*comp);
    }
}

void PhysicsWorld::Impl::DeliverTrigger(const PairRecord& p, TriggerPhase phase) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    auto side = [&](Collider* self, Collider* other, const Handle<GameObject>& bodyObject) {
        if (!self || !other) return;
        // Only a collider still in the world hears of a pair's end (not one going down with its scene).
        if (!PhysicsAccess::Record(*self)) return;
        if (phase != TriggerPhase::Exit && (Gone(*other) || Gone(*self))) return;
        auto call = [&](Component& comp) {
            switch (phase) {
                case TriggerPhase::Enter:
                    comp.OnTriggerEnter(*other);
                    break;
                case TriggerPhase::Stay:
                    comp.OnTriggerStay(*other);
                    break;
                case TriggerPhase::Exit:
                    comp.OnTriggerExit(*other);
                    break;
            }
        };
        GameObject* own = &self->gameObject();
        DeliverTo(own, call);
        GameObject* bodyObj = bodyObject.get();
        if (bodyObj && bodyObj != own) DeliverTo(bodyObj, call);
    };
    side(a, b, p.bodyObjectA);
    side(b, a, p.bodyObjectB);
}

void PhysicsWorld::Impl::DeliverCollision(const PairRecord& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) return;
    auto velocityOf = [](const Handle<GameObject>& bodyObject, const glm::vec3& point) {
        GameObject* o = bodyObject.get();
        Rigidbody* rb = o ? o->GetComponent<Rigidbody>() : nullptr;
        BodyRecord* rec = rb ? PhysicsAccess::Record(*rb) : nullptr;
        if (!rec) return glm::vec3(0.0f);
        const btVector3 rel = ToBt(point) - rec->stepCenterOfMass;
        return ToGlm(rec->stepLinearVelocity + rec->stepAngularVelocity.cross(rel));
    };
    const glm::vec3 va = velocityOf(p.bodyObjectA, p.point);
    const glm::vec3 vb = velocityOf(p.bodyObjectB, p.point);
    auto side = [&](Collider* self, Collider* other, const Handle<GameObject>& selfBody,
                    const Handle<GameObject>& otherBody, const glm::vec3& normal, const glm::vec3& relative) {
        if (Gone(*self) || Gone(*other)) return;
        Collision c;
        c.collider = Handle<Collider>(other);
        c.gameObject = Handle<GameObject>(&other->gameObject());
        c.tag = other->gameObject().tag;
        GameObject* ob = otherBody.get();
        c.rigidbody = ob ? Handle<Rigidbody>(ob->GetComponent<Rigidbody>()) : Handle<Rigidbody>();
        c.root = Handle<GameObject>(&other->gameObject().root());
        c.point = p.point;
        c.normal = normal;
        c.relativeVelocity = relative;
        auto call = [&](Component& comp) { comp.OnCollisionEnter(c); };
        GameObject* own = &self->gameObject();
        DeliverTo(own, call);
        GameObject* bodyObj = selfBody.get();
        if (bodyObj && bodyObj != own) DeliverTo(bodyObj, call);
    };
    side(a, b, p.bodyObjectA, p.bodyObjectB, p.normalTowardsA, va - vb);
    if (!p.a.get() || !p.b.get()) return;
    side(b, a, p.bodyObjectB, p.bodyObjectA, -p.normalTowardsA, vb - va);
}

void PhysicsWorld::Impl::DeliverPendingExits() {
    // Exits of colliders switched off inside reports arrive in the same step; bounded against loops.
    for (int round = 0; round < 16 && !pendingExits.empty(); ++round) {
        auto exits = std::move(pendingExits);
        pendingExits.clear();
        for (auto& p : exits) DeliverTrigger(p, TriggerPhase::Exit);
    }
}

void PhysicsWorld::Impl::Report() {
    std::map<std::uint64_t, PairRecord> triggersNow, touchingNow;
    GatherPairs(triggersNow, touchingNow);
    std::vector<PairRecord> exits, enters, stays, collisions;
    for (auto& [key, p] : triggerPairs)
        if (!triggersNow.count(key)) exits.push_back(p);
    for (auto& [key, p] : triggersNow) {
        if (!triggerPairs.count(key)) enters.push_back(p);
        stays.push_back(p);
    }
    for (auto& [key, p] : touchingNow)
        if (!touchingPairs.count(key)) collisions.push_back(p);
    triggerPairs = std::move(triggersNow);
    touchingPairs = std::move(touchingNow);

    DeliverPendingExits();
    for (auto& p : exits) DeliverTrigger(p, TriggerPhase::Exit);
    for (auto& p : enters) DeliverTrigger(p, TriggerPhase::Enter);
    for (auto& p : collisions) DeliverCollision(p);
    for (auto& p : stays) {
        // A pair that ended during this report (a collider switched off) has no stay.
        if (!triggerPairs.count(PairKey(p.idA, p.idB))) continue;
        DeliverTrigger(p, TriggerPhase::Stay);
    }
    DeliverPendingExits();
}

void PhysicsWorld::Impl::Step(float dt) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Flush();
    SyncBodiesIn(dt);
    SyncColliderObjects();
    Flush();
    for (BodyRecord* b : bodyOrder) {
        b->stepLinearVelocity = b->body->getLinearVelocity();
        b->stepAngularVelocity = b->body->getAngularVelocity();
        b->stepCenterOfMass = b->body->getCenterOfMassPosition();
    }
    const auto bulletStart = Clock::now();
    world->stepSimulation(dt, 0, dt);
    const auto bulletEnd = Clock::now();
    WriteBack();
    ++steps;
    Report();
    stepTimes.bullet += std::chrono::duration<double>(bulletEnd - bulletStart).count();
    stepTimes.total += std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- queries ----

namespace {

bool PassesFilter(const btCollisionObject* obj, const QueryFilter& filter) {
    void* user = obj->getUserPointer();
    if (!user) return false;
    if (*static_cast<OwnerKind*>(user) == OwnerKind::Body) {
        auto* body = static_cast<BodyRecord*>(user);
        return body->rb != filter.ignoreBody;
    }
    auto* col = static_cast<ColliderRecord*>(user);
    if (col->trigger && !filter.hitTriggers) return false;
    if (filter.ignoreBody && col->body && col->body->rb == filter.ignoreBody) return false;
    return true;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        return PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    int child = -1;
};

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : AllHitsRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!AllHitsRayResultCallback::needsCollision(proxy)) return false;
        return PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    std::vector<int> children;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        return PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    int child = -1;
};

// A ball swept through the broadphase as Bullet's own sweep does, with triangle meshes met in closed
// form: Bullet's general convex cast runs an iterative distance search for every triangle under the
// sweep, and the wheels of every car sweep each step.
struct SphereSweep : btBroadphaseRayCallback {
    SphereSweep(const btVector3& from, const btVector3& to, float radius, ClosestSweep& result)
        : from(from), to(to), radius(radius), sphere(radius), result(result) {
        const btVector3 span = to - from;
        const btVector3 dir = span.fuzzyZero() ? btVector3(0, 0, 0) : span.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(span);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            SweepMesh(*obj, *static_cast<const btBvhTriangleMeshShape*>(shape));
        else
            btCollisionWorld::objectQuerySingle(&sphere, Place(from), Place(to), obj, shape,
                                                obj->getWorldTransform(), result, 0);
        return true;
    }

    struct Triangles : btTriangleCallback {
        glm::vec3 from{0.0f}, motion{0.0f};
        float radius = 0;
        float best = 1;
        int index = -1, part = 0;
        SphereTriangleHit hit;
        void processTriangle(btVector3* t, int partId, int triangleIndex) override {
            SphereTriangleHit h;
            if (!SweepSphereTriangle(from, motion, radius, ToGlm(t[0]), ToGlm(t[1]), ToGlm(t[2]), best, h))
                return;
            best = h.fraction;
            hit = h;
            index = triangleIndex;
            part = partId;
        }
    };

    void SweepMesh(const btCollisionObject& obj, const btBvhTriangleMeshShape& mesh) {
        const btTransform& toWorld = obj.getWorldTransform();
        const btTransform toLocal = toWorld.inverse();
        const btVector3 fromLocal = toLocal * from, toLocalPoint = toLocal * to;
        Triangles tris;
        tris.from = ToGlm(fromLocal);
        tris.motion = ToGlm(toLocalPoint - fromLocal);
        tris.radius = radius;
        tris.best = static_cast<float>(result.m_closestHitFraction);
        const btVector3 box(radius, radius, radius);
        const_cast<btBvhTriangleMeshShape&>(mesh).performConvexcast(&tris, fromLocal, toLocalPoint, -box,
                                                                    box);
        if (tris.index < 0) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = tris.part;
        info.m_triangleIndex = tris.index;
        btCollisionWorld::LocalConvexResult hit(&obj, &info, toWorld.getBasis() * ToBt(tris.hit.normal),
                                                toWorld * ToBt(tris.hit.point), tris.hit.fraction);
        result.addSingleResult(hit, true);
    }

    static btTransform Place(const btVector3& at) { return btTransform(btQuaternion::getIdentity(), at); }

    btVector3 from, to;
    float radius;
    btSphereShape sphere;
    ClosestSweep& result;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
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

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine)) {
    systemId_ = engine_.AddSystem(Stage::FixedPhysics, [this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveSystem(systemId_);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (auto* w = engine.GetService<PhysicsWorld>()) return *w;
    auto world = std::make_shared<PhysicsWorld>(engine);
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

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const QueryFilter& filter) {
    impl_->Flush();
    const float len = glm::length(direction);
    if (len < 1e-8f || maxDistance <= 0) return false;
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    ClosestRay cb(from, to, filter);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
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
    SphereSweep sweep(from, to, radius, cb);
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
    for (auto& [obj, index] : cb.hits)
        if (ColliderRecord* rec = impl_->ColliderOf(obj, index))
            if (std::find(out.begin(), out.end(), rec->col) == out.end()) out.push_back(rec->col);
    return out;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

std::size_t PhysicsWorld::staticColliderCount() const {
    std::size_t n = 0;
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
