#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace hw {

namespace detail {
struct BodyRecord;
struct PhysicsAccess;
}  // namespace detail

// Per-axis locks of a body, in world axes.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<unsigned>(a) &
                                             static_cast<unsigned>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

enum class ForceMode {
    Force,           // newtons, over the step
    Acceleration,    // m/s², over the step, mass ignored
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once, mass ignored
};

// A body moved by physics. Its colliders are the enabled colliders on its object and on children that
// have no body of their own; they keep the place they had when they joined (Refresh() a collider moved
// within its body). Moving the object's transform moves the body there and keeps its velocity. Fields are
// read by the physics world at every step, so rules change them directly (`body->drag = 2`,
// `body->isKinematic = true`).
class Rigidbody final : public Component {
  public:
    float mass = 1.0f;  // kg
    /// v <- v / (1 + drag * dt) every step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Immovable by physics: follows its object's transform and pushes dynamic bodies.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// Centre of mass in the object's local space.
    glm::vec3 centerOfMass{0.0f};
    float maxAngularVelocity = 50.0f;  // rad/s

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& w);
    /// Velocity of the body at a world point.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 worldCenterOfMass() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& in) const override;

  private:
    friend struct detail::PhysicsAccess;
    detail::BodyRecord* record_ = nullptr;  // owned by the physics world, cleared when it goes
    glm::vec3 pendingVelocity_{0.0f};       // set before the body exists
    glm::vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace hw
