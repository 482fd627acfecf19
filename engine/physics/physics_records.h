#pragma once
// The physics world's records of bodies and colliders on Bullet. Only engine/physics includes this.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/handle.h"
#include "engine/local_pose_chain.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_sweep.h"

namespace hw {
namespace detail {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// The world pose of an object, walking its parents once.
Pose WorldPose(const GameObject& object);
/// Places an object at a world position and rotation (its scale stays).
void SetWorldPose(GameObject& object, const glm::vec3& position, const glm::quat& rotation);

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct ColliderRecord;

// Kinematic bodies hand Bullet their object's pose through this, so Bullet derives their velocity.
struct FollowMotionState : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform&) override {}
};

enum class OwnerKind { Body, Collider };

struct BodyRecord {
    OwnerKind kind = OwnerKind::Body;
    PhysicsWorld::Impl* world = nullptr;
    Rigidbody* rb = nullptr;  // valid while the record exists: the record goes when the body disables
    int id = 0;
    FollowMotionState motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> colliders;  // solid colliders, in child order
    std::vector<ColliderRecord*> triggers;   // trigger colliders that ride on this body
    bool shapeDirty = true;
    bool inWorld = false;
    // What the world last applied, to notice field changes.
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 centerOfMass{0.0f};
    // The object pose last written or read, to notice moves by rules and tweens.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 objectScale{1.0f};
    // Velocities going into the last step: collision reports give the speed of the impact.
    btVector3 stepLinearVelocity{0, 0, 0};
    btVector3 stepAngularVelocity{0, 0, 0};
    btVector3 stepCenterOfMass{0, 0, 0};
};

// One object's local transform as it stood, to notice without any arithmetic that it has not moved.
struct ColliderRecord {
    OwnerKind kind = OwnerKind::Collider;
    PhysicsWorld::Impl* world = nullptr;
    Collider* col = nullptr;  // valid while the record exists
    int id = 0;
    bool trigger = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Each mesh triangle's plane, worked out the first time a wheel's sweep meets the triangle; empty
    // until a sweep meets the mesh, and emptied whenever the shape is built again.
    std::vector<TrianglePlane> planes;
    bool meshTreeNests = false;  // the mesh's tree passes TreeNests, so SphereCasts may walk it faster
    glm::vec3 builtScale{1.0f};
    bool shapeDirty = true;
    bool attachDirty = true;
    BodyRecord* body = nullptr;  // the body it is part of (solid) or rides on (trigger)
    int childIndex = -1;
    std::unique_ptr<btCollisionObject> object;  // own object: static scenery and every trigger
    bool inWorld = false;
    // The broadphase holds the bounds Bullet works out for the own object where it stands now; false
    // from its adding (Bullet adds it without the contact margin) until the next time they are worked out.
    bool boundsCurrent = false;
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The local poses of the object and its parents when it was last found at rest; while they stay
    // the same, so does the world pose, and the step passes it over.
    LocalPoseChain restPose;
};

struct PhysicsAccess {
    static BodyRecord*& Record(Rigidbody& rb) { return rb.record_; }
    static BodyRecord* Record(const Rigidbody& rb) { return rb.record_; }
    static ColliderRecord*& Record(Collider& c) { return c.record_; }
    static ColliderRecord* Record(const Collider& c) { return c.record_; }
    static glm::vec3& PendingVelocity(Rigidbody& rb) { return rb.pendingVelocity_; }
    static glm::vec3& PendingAngularVelocity(Rigidbody& rb) { return rb.pendingAngularVelocity_; }
};

}  // namespace detail
}  // namespace hw
