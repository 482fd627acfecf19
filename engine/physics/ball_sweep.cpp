/*
 * Finds the closest hit of a moving ball among the broadphase proxies handed to process. Triangle
 * meshes are swept in their own local space, from StartMesh through the triangle callback to
 * FinishMesh, and other shapes go through Bullet's objectQuerySingle. Both routes report to the
 * same ClosestSweep, whose closest fraction limits later mesh sweeps.
 */
#include "engine/physics/ball_sweep.h"

namespace hw::detail {

BallSweep::BallSweep(const btVector3& from, const btVector3& to, float radius, ClosestSweep& result)
    : from(from), to(to), radius(radius), sphere(radius), result(result) {
    const btVector3 span = to - from;
    // Normalizing a zero span would divide by zero. A sweep from the origin to (0, 0, -4) gives
    // direction (0, 0, -1), signs 0, 0, 1 and length 4.
    const btVector3 dir = span.fuzzyZero() ? btVector3(0, 0, 0) : span.normalized();
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(span);
}

bool BallSweep::Wants(btCollisionObject& obj) const {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    return result.needsCollision(obj.getBroadphaseHandle());
}

bool BallSweep::process(const btBroadphaseProxy* proxy) {
    // No later contact can come before fraction 0, so the remaining proxies are left untested.
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        SweepMesh(*obj, *static_cast<const btBvhTriangleMeshShape*>(shape));
    else
        SweepShape(*obj);
    return true;
}

void BallSweep::SweepShape(const btCollisionObject& obj) {
    auto place = [](const btVector3& at) { return btTransform(btQuaternion::getIdentity(), at); };
    btCollisionWorld::objectQuerySingle(&sphere, place(from), place(to), const_cast<btCollisionObject*>(&obj),
                                        obj.getCollisionShape(), obj.getWorldTransform(), result, 0);
}

SweptTriangles BallSweep::StartMesh(const btTransform& toLocal, btVector3& fromLocal,
                                    btVector3& toLocalPoint) const {
    fromLocal = toLocal * from;
    toLocalPoint = toLocal * to;
    SweptTriangles tris;
    tris.from = ToGlm(fromLocal);
    tris.motion = ToGlm(toLocalPoint - fromLocal);
    tris.radius = radius;
    // Starts from the closest hit so far: after a hit at 0.4, the triangles are tested with 0.4 as
    // the limit instead of 1.
    tris.best = static_cast<float>(result.m_closestHitFraction);
    return tris;
}

void BallSweep::FinishMesh(const btCollisionObject& obj, const SweptTriangles& tris) {
    // The index stays -1 until a triangle is accepted.
    if (tris.index < 0) return;
    const btTransform& toWorld = obj.getWorldTransform();
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = tris.part;
    info.m_triangleIndex = tris.index;
    // The normal is only rotated, while the point is also translated. The fraction needs no
    // conversion, as a rigid transform keeps proportions along the path.
    btCollisionWorld::LocalConvexResult hit(&obj, &info, toWorld.getBasis() * ToBt(tris.hit.normal),
                                            toWorld * ToBt(tris.hit.point), tris.hit.fraction);
    // True marks the normal as already in world space.
    result.addSingleResult(hit, true);
}

void BallSweep::SweepMesh(const btCollisionObject& obj, const btBvhTriangleMeshShape& mesh) {
    btVector3 fromLocal, toLocalPoint;
    SweptTriangles tris = StartMesh(obj.getWorldTransform().inverse(), fromLocal, toLocalPoint);
    // A ball's bounding cube has the same half-extent in any orientation, so the world radius also
    // serves in mesh space.
    const btVector3 box(radius, radius, radius);
    const_cast<btBvhTriangleMeshShape&>(mesh).performConvexcast(&tris, fromLocal, toLocalPoint, -box, box);
    FinishMesh(obj, tris);
}

}  // namespace hw::detail
