#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace hw {

class Engine;
class Collider;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;    // valid until the end of the frame
    Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr for static scenery
};

/// One ball swept for PhysicsWorld::SphereCasts, as SphereCast takes it.
struct SphereCastQuery {
    glm::vec3 origin{0.0f};
    float radius = 0.0f;
    glm::vec3 direction{0.0f};
    float maxDistance = 0.0f;
};

struct QueryFilter {
    bool hitTriggers = false;
    /// A body whose colliders the query passes through (a car casting its own wheel rays).
    const Rigidbody* ignoreBody = nullptr;
};

// The engine's physics world on Bullet: one fixed step per engine fixed step, then the collision and
// trigger reports. Kept as an engine service; Of() creates it on first use.
class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The engine's world, created and hooked into the fixed step when missing.
    static PhysicsWorld& Of(Engine& engine);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    /// One step: transforms in, drag, Bullet, poses out, reports. The engine calls it every fixed step.
    void Step(float dt);
    std::size_t stepCount() const;

    /// Wall-clock seconds spent in Step since the world was made: all of it, and inside Bullet's own
    /// step alone. Profiling figures; two clock reads a step.
    struct StepTimes {
        double total = 0;
        double bullet = 0;
    };
    StepTimes stepTimes() const;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {});
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       const QueryFilter& filter = {});
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, const QueryFilter& filter = {});
    /// Several balls swept under one filter, each giving exactly what its own SphereCast would: found[i]
    /// and hits[i] for casts[i] (both as long as casts). One walk of the broadphase and of each triangle
    /// mesh met serves all of them, so balls close together (a car's wheels) cost little more than one.
    void SphereCasts(std::span<const SphereCastQuery> casts, std::span<RaycastHit> hits,
                     std::span<bool> found, const QueryFilter& filter = {});
    /// Colliders whose bounds overlap the sphere's.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         const QueryFilter& filter = {});

    std::size_t bodyCount() const;
    std::size_t staticColliderCount() const;
    std::size_t triggerCount() const;

    // Used by Rigidbody and Collider.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkChanged(Collider& collider);
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    Engine& engine_;
    int systemId_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
