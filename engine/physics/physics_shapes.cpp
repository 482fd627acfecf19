/*
 * Builds the Bullet shape of a collider at its world scale and places colliders that have a
 * collision object of their own in the world. BuildShape comes first, as AddColliderObject hands
 * the finished shape to that object. Solid colliders on a body stop after BuildShape, and their
 * shape becomes a child of the body's compound. The record owns the shape and the mesh arrays it
 * reads, so the old object must be out of the world before the shape is built again.
 */
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/physics/mesh_box_casts.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

void PhysicsWorld::Impl::BuildShape(ColliderRecord& rec, const glm::vec3& scale, bool forDynamicBody) {
    Collider& c = *rec.col;
    // The shape goes first: a mesh shape points into meshArray, which in turn points into the
    // vertices and indices.
    rec.shape.reset();
    rec.meshArray.reset();
    rec.vertices.clear();
    rec.indices.clear();
    rec.planes.clear();
    rec.meshTreeNests = false;
    // Primitive sizes must stay positive under a mirrored scale; the triangle mesh below uses the
    // signed scale and is mirrored with its object.
    const glm::vec3 s = glm::abs(scale);
    auto hullOf = [&](const std::vector<glm::vec3>& pts) -> std::unique_ptr<btCollisionShape> {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds, which are worked out once after the last point
        // instead of once per point.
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
            // Bullet's box margin lies inside the box, so it must stay smaller than the thinnest
            // half size. A box of 2 by 0.1 by 2 has half sizes 1, 0.05 and 1, and gets a margin of
            // 0.025 instead of 0.04.
            shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
            rec.shape = std::move(shape);
            break;
        }
        case ColliderShape::Sphere: {
            auto& sphere = static_cast<SphereCollider&>(c);
            // A ball cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3,
            // 2) becomes 1.5.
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
            // The collider's height includes the caps, while Bullet wants the cylinder between
            // them. With direction 1, height 2, radius 0.5 and scale (1, 2, 3) the radius is 1.5
            // and the cylinder 4 - 3 = 1. A height shorter than the caps gives 0, a plain ball.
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
                // An empty shape rather than none: ResolveColliders takes a missing shape as a
                // sign that the collider still has to be built.
                rec.shape = std::make_unique<btEmptyShape>();
                break;
            }
            // Bullet's triangle mesh shape works for static and kinematic objects but cannot be
            // given to a moving dynamic one.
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
                // Bullet does not check indices and would read past the vertex array. Dropping a
                // triangle moves up the ones after it, so triangle numbers from Bullet refer to
                // rec.indices, not to the mesh asset.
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
            // Bullet keeps these pointers instead of copying the data, so both vectors must stay
            // as they are for as long as the shape lives.
            rec.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(rec.indices.size() / 3), rec.indices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(vertexCount), rec.vertices.data(),
                static_cast<int>(3 * sizeof(btScalar)));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true, true);
            rec.meshTreeNests = mesh->getOptimizedBvh() && TreeNests(*mesh->getOptimizedBvh());
            rec.shape = std::move(mesh);
            break;
        }
    }
    rec.builtScale = scale;
    rec.shapeDirty = false;
    // Forgets the rest pose, so the next sync looks at the object afresh.
    rec.restPose.Clear();
}

// Puts a trigger or a piece of static scenery into the world as an object of its own, at the
// collider's centre offset scaled and rotated with the game object.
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
    // The game object's pose is kept, not the collider's centre, because SyncColliderObjects
    // compares against the former.
    rec.lastPosition = pose.position;
    rec.lastRotation = pose.rotation;
    rec.restPose.Clear();
    if (rec.trigger) {
        obj.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
        obj.forceActivationState(DISABLE_DEACTIVATION);
        // A trigger must not report the body it rides on. If that body is not built yet,
        // RebuildBody sets this later.
        if (rec.body && rec.body->body) obj.setIgnoreCollisionCheck(rec.body->body.get(), true);
        world->addCollisionObject(&obj, kTriggerGroup, kTriggerMask);
    } else {
        obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world->addCollisionObject(&obj, kStaticGroup, kStaticMask);
    }
    rec.inWorld = true;
    // ResolveColliders detaches a record before it comes here again, so it enters ownObjects once.
    rec.boundsCurrent = false;
    ownObjects.push_back(&rec);
}

}  // namespace hw
