#pragma once
// The inside of PhysicsWorld. Only engine/physics includes this.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/dynamics_world.h"
#include "engine/physics/physics_records.h"

namespace hw {

class Engine;
class Component;

// Two colliders that touch or overlap, as the reports need them.
struct PairRecord {
    int idA = 0, idB = 0;  // idA < idB
    Handle<Collider> a, b;
    Handle<GameObject> bodyObjectA, bodyObjectB;  // the objects of their bodies when the pair formed
    glm::vec3 point{0.0f};
    glm::vec3 normalTowardsA{0.0f};
};

namespace detail {

// Collision groups: statics only meet dynamic bodies; triggers sense bodies, not scenery or triggers.
constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr int kTriggerGroup = 8;
constexpr int kDynamicMask = kDynamicGroup | kStaticGroup | kKinematicGroup | kTriggerGroup;
constexpr int kStaticMask = kDynamicGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup;
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup;

inline bool PoseMoved(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    const glm::vec3 d = p1 - p0;
    if (glm::dot(d, d) > 1e-10f * std::max(1.0f, glm::dot(p0, p0))) return true;
    return std::abs(glm::dot(q0, q1)) < 1.0f - 1e-7f;
}

inline btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace detail

enum class TriggerPhase { Enter, Stay, Exit };

struct PhysicsWorld::Impl {
    explicit Impl(Engine& engine);
    ~Impl();

    void RegisterBody(Rigidbody& rb);
    void UnregisterBody(Rigidbody& rb);
    void RegisterCollider(Collider& c);
    void UnregisterCollider(Collider& c);
    void DeliverExitsOf(const Collider& c);

    /// Brings Bullet up to date with enabled components (attachments, shapes, bodies).
    void Flush();
    void Step(float dt);

    detail::ColliderRecord* ColliderOf(const btCollisionObject* obj, int index) const;
    void FillHit(RaycastHit& hit, const btCollisionObject* obj, int child, const btVector3& point,
                 const btVector3& normal, float distance) const;

    Engine& engine;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<detail::DynamicsWorld> world;

    std::map<int, std::unique_ptr<detail::BodyRecord>> bodies;  // by id
    std::vector<detail::BodyRecord*> bodyOrder;  // registration order, for a deterministic step
    std::map<int, std::unique_ptr<detail::ColliderRecord>> colliders;  // by id, so the order is stable
    std::vector<detail::ColliderRecord*> ownObjects;  // colliders in the world as objects of their own
    int nextId = 1;
    bool dirty = false;
    std::size_t steps = 0;
    PhysicsWorld::StepTimes stepTimes;

    std::map<std::uint64_t, PairRecord> triggerPairs;   // overlapping after the last step
    std::map<std::uint64_t, PairRecord> touchingPairs;  // touching after the last step
    std::vector<PairRecord> pendingExits;               // pairs ended by a collider switching off
    std::vector<std::pair<const btDbvtNode*, std::uint32_t>> sweepStack;  // scratch of SphereCasts

  private:
    detail::BodyRecord* FindBodyFor(const Collider& c) const;
    void DetachCollider(detail::ColliderRecord& rec);
    void QueueExitsOf(const detail::ColliderRecord& rec);
    void BuildShape(detail::ColliderRecord& rec, const glm::vec3& scale, bool forDynamicBody);
    void AddColliderObject(detail::ColliderRecord& rec);
    void ResolveColliders();
    void ApplyBodyFlags(detail::BodyRecord& rec);
    void RebuildBody(detail::BodyRecord& rec);
    void SyncBodiesIn(float dt);
    void SyncColliderObjects();
    void WriteBack();
    void GatherPairs(std::map<std::uint64_t, PairRecord>& triggersNow,
                     std::map<std::uint64_t, PairRecord>& touchingNow);
    void Report();
    void DeliverPendingExits();
    void DeliverTrigger(const PairRecord& p, TriggerPhase phase);
    void DeliverCollision(const PairRecord& p);
    static void DeliverTo(GameObject* object, const std::function<void(Component&)>& call);
};

}  // namespace hw
