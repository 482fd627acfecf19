#pragma once
// Bullet's dynamics world, with the bounds of resting colliders carried over from step to step.
#include <btBulletDynamicsCommon.h>

namespace hw::detail {

// Bullet works out again each step the bounds of every active object, and scenery and triggers stay
// active. For one of our own collider objects whose bounds are known current (worked out by Bullet
// where it stands now: ColliderRecord::boundsCurrent), the broadphase gets the bounds it already holds,
// in the same order as before, so it does exactly what it did; only the arithmetic is saved.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override;
    /// Works an object's bounds out as Bullet does, and marks them current when it is one of ours.
    void UpdateBounds(btCollisionObject& object);
};

}  // namespace hw::detail
