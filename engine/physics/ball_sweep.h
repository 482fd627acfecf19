#pragma once
// A ball swept through the world as SphereCast does it. Only engine/physics includes this.
#include "engine/physics/physics_records.h"
#include "engine/physics/query_filter.h"
#include "engine/physics/sphere_sweep.h"

namespace hw::detail {

// The triangles of one mesh under one ball's sweep, in the mesh's own space: the first contact wins,
// and of equal ones the first met.
struct SweptTriangles : btTriangleCallback {
    glm::vec3 from{0.0f}, motion{0.0f};
    float radius = 0;
    float best = 1;
    int index = -1, part = 0;
    SphereTriangleHit hit;
    void processTriangle(btVector3* t, int partId, int triangleIndex) override {
        Take(t, PlaneOf(ToGlm(t[0]), ToGlm(t[1]), ToGlm(t[2])), partId, triangleIndex);
    }
    /// processTriangle with the triangle's plane already worked out.
    void Take(const btVector3* t, const TrianglePlane& plane, int partId, int triangleIndex) {
        SphereTriangleHit h;
        if (!SweepSphereTriangle(from, motion, radius, ToGlm(t[0]), ToGlm(t[1]), ToGlm(t[2]), plane, best, h))
            return;
        best = h.fraction;
        hit = h;
        index = triangleIndex;
        part = partId;
    }
};

// A ball swept through the broadphase as Bullet's own sweep does, with triangle meshes met in closed
// form: Bullet's general convex cast runs an iterative distance search for every triangle under the
// sweep, and the wheels of every car sweep each step.
struct BallSweep : btBroadphaseRayCallback {
    BallSweep(const btVector3& from, const btVector3& to, float radius, ClosestSweep& result);

    bool process(const btBroadphaseProxy* proxy) override;

    /// Whether the sweep still looks at this object at all, as process() decides it.
    bool Wants(btCollisionObject& obj) const;
    /// Sweeps the ball against anything but a triangle mesh.
    void SweepShape(const btCollisionObject& obj);
    /// The mesh's triangles in the mesh's own space, ready for a walk of its tree.
    SweptTriangles StartMesh(const btTransform& toLocal, btVector3& fromLocal, btVector3& toLocalPoint) const;
    /// Takes the mesh's first contact, when there was one.
    void FinishMesh(const btCollisionObject& obj, const SweptTriangles& tris);

    void SweepMesh(const btCollisionObject& obj, const btBvhTriangleMeshShape& mesh);

    btVector3 from, to;
    float radius;
    btSphereShape sphere;
    ClosestSweep& result;
};

}  // namespace hw::detail
