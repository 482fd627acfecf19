#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/mesh.h"

namespace hw {

class Rigidbody;

namespace detail {
struct ColliderRecord;
struct PhysicsAccess;
}  // namespace detail

enum class ColliderShape { Box, Sphere, Capsule, ConvexHull, Mesh };

// A collision shape on an object. Without a body above it, it is static. A trigger collider reports
// overlaps with the colliders of bodies (dynamic or kinematic) and never pushes anything.
// Shape fields are read when the collider is enabled; call Refresh() after changing them later.
class Collider : public Component {
  public:
    bool isTrigger = false;
    /// Offset of the shape in the object's local space.
    glm::vec3 center{0.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;

    virtual ColliderShape shape() const = 0;
    /// The body this collider belongs to (the nearest enabled one at or above its object), or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// Rebuilds the shape from the current fields.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& in) const override;

  private:
    friend struct detail::PhysicsAccess;
    detail::ColliderRecord* record_ = nullptr;  // owned by the physics world, cleared when it goes
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};
    ColliderShape shape() const override { return ColliderShape::Box; }
    void Inspect(Inspector& in) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    void Inspect(Inspector& in) const override;
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 x, 1 y, 2 z
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    void Inspect(Inspector& in) const override;
};

// The convex hull of a point set (or of a mesh's vertices when no points are given).
class ConvexHullCollider : public Collider {
  public:
    std::vector<glm::vec3> points;
    MeshPtr mesh;
    ColliderShape shape() const override { return ColliderShape::ConvexHull; }
    void Inspect(Inspector& in) const override;
};

// A triangle mesh, for tracks and static or kinematic scenery. On a dynamic body it stands in as the
// convex hull of its vertices.
class MeshCollider : public Collider {
  public:
    MeshPtr mesh;
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    void Inspect(Inspector& in) const override;
};

// A collision report: the other collider, its object, tag, body and hierarchy root, and the first contact.
struct Collision {
    Handle<Collider> collider;
    Handle<GameObject> gameObject;
    std::string tag;
    Handle<Rigidbody> rigidbody;
    Handle<GameObject> root;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // pointing from the other collider towards this one
    /// This side's velocity minus the other's at the contact, going into the step: the impact speed.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace hw
