/*
 * Rebuilds a race's colliders in a separate Bullet world and drives its cars there with
 * btRaycastVehicle and a path follower. The constructor sorts the colliders once into fixed
 * objects, movers, loose bodies and cars. Each step then copies the movers' poses from the race,
 * sets steering, engine and brakes, and advances Bullet. Cars and loose bodies take only their
 * starting state from the race and run on their own afterwards. The counters gathered on the way
 * are read through figures().
 */
#include "bullet_vehicle_reference.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire {

namespace {

// The same collision groups as the game's world: triggers see bodies only, statics see dynamic ones.
constexpr int DynamicGroup = 1, StaticGroup = 2, KinematicGroup = 4, TriggerGroup = 8;
constexpr float Pi = 3.14159265f;

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// btQuaternion takes w last while glm's constructor takes it first, so the parts are passed by
// name.
btTransform Pose(const glm::vec3& p, const glm::quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p));
}

// Where a collider's shape stands in the world: its object's pose with the collider's centre.
btTransform ColliderPose(const hw::Collider& c) {
    // The centre is scaled, rotated and then moved: centre (0, 1, 0) at scale 2 on an unrotated
    // object at height 3 lands at height 5. The pose itself carries no scale; ShapeOf builds that
    // into the shape.
    const hw::Transform& t = c.transform();
    return Pose(t.position() + t.rotation() * (t.lossyScale() * c.center), t.rotation());
}

// Bullet's default vehicle raycaster takes the nearest thing a wheel's ray meets, triggers and static
// colliders that are not rigid bodies included, and then drops it: this one skips the car itself and
// whatever gives no contact response, as any user of btRaycastVehicle on a level with triggers must.
struct WheelRaycaster : btVehicleRaycaster {
    // The filter runs before a hit is recorded, so a trigger in front of the road cannot hide the
    // road behind it.
    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const btCollisionObject* self = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return other != self && other->hasContactResponse() &&
                   ClosestRayResultCallback::needsCollision(proxy);
        }
    };
    // Borrowed pointers, filled in by AddCar before the vehicle is used.
    btDynamicsWorld* world = nullptr;
    const btCollisionObject* self = nullptr;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Nearest nearest(from, to);
        nearest.self = self;
        world->rayTest(from, to, nearest);
        // Null tells the vehicle that this wheel touches nothing.
        if (!nearest.hasHit()) return nullptr;
        result.m_hitPointInWorld = nearest.m_hitPointWorld;
        result.m_hitNormalInWorld = nearest.m_hitNormalWorld.normalized();
        result.m_distFraction = nearest.m_closestHitFraction;
        // The vehicle only asks whether something was hit; it drives on its fixed ground body.
        return const_cast<btCollisionObject*>(nearest.m_collisionObject);
    }
};

// One driven car: Bullet's vehicle on a chassis body, and the pursuit controller's state.
struct ReferenceCar {
    // Members are destroyed from last to first, so the vehicle goes before the body and raycaster
    // it uses, and the body before its motion state and shape. Keep this order when adding one. As
    // they live on the heap, moving the car leaves Bullet's pointers to them valid.
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btCompoundShape> chassis;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
    hw::Handle<WaypointPath> path;
    float lane = 0, mass = 0, acceleration = 0, topSpeed = 0;
    float maxSteer = 0, highSpeedSteer = 0;  // radians
    glm::vec3 centerOfMass{0.0f};            // in the car's space
    btTransform start;                       // where it stood when the reference was made
    // Segment and last distance mean something only while located is true.
    std::size_t segment = 0;
    float lastDistance = 0;
    bool located = false;
    // Seconds without a break on its roof or nearly still; either one, if long enough, triggers a
    // respawn.
    float upsideDown = 0, slow = 0;
};

}  // namespace

struct BulletReferenceWorld {
    // The world takes the addresses of the four parts above it, so it has to come after them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Triangle meshes keep their vertex arrays alive beside their shapes.
    struct MeshData {
        // The Bullet array only points into these two vectors, so they must not change or move
        // their contents once it is built.
        std::vector<btScalar> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> array;
    };
    std::vector<std::unique_ptr<MeshData>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btMotionState>> motions;
    struct Mover {
        // A handle, because the race may destroy the collider; the motion state belongs to the
        // motions list.
        hw::Handle<hw::Collider> collider;
        btDefaultMotionState* motion;
    };
    std::vector<Mover> movers;
    std::vector<ReferenceCar> cars;
    float floor = 0;  // below the lowest scenery: a car under it has fallen off
    BulletVehicleReference::Figures figures;
    double speedSum = 0;
    long carSteps = 0;

    ~BulletReferenceWorld() {
        // Shapes, objects and cars are declared after the world and so freed before it, which
        // would leave it with dangling pointers. Each vehicle is taken out ahead of the body it
        // acts on.
        for (auto& car : cars) {
            world.removeAction(car.vehicle.get());
            world.removeRigidBody(car.body.get());
        }
        // Goes backwards because every removal shortens the array.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    // Builds the shape with the object's scale included and keeps ownership in the shapes list.
    // The result is null for a mesh or hull without points, and callers skip that collider.
    // Dynamic bodies pass forBody, which turns a mesh into its convex hull, since Bullet's
    // triangle mesh shape is not made for dynamic bodies.
    btCollisionShape* ShapeOf(const hw::Collider& c, bool forBody) {
        const glm::vec3 s = glm::abs(c.transform().lossyScale());
        std::unique_ptr<btCollisionShape> shape;
        switch (c.shape()) {
            case hw::ColliderShape::Box: {
                // At least a millimetre on each axis, so that a flat box still has some thickness.
                const glm::vec3 half = glm::max(
                    glm::abs(static_cast<const hw::BoxCollider&>(c).size) * s * 0.5f, glm::vec3(0.001f));
                shape = std::make_unique<btBoxShape>(Bt(half));
                // Thin boxes get a smaller margin than 0.04: a half thickness of 0.02 gives 0.01.
                shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
                break;
            }
            case hw::ColliderShape::Sphere:
                // A sphere cannot be stretched, so the largest axis scale counts.
                shape = std::make_unique<btSphereShape>(static_cast<const hw::SphereCollider&>(c).radius *
                                                        std::max(s.x, std::max(s.y, s.z)));
                break;
            case hw::ColliderShape::Capsule: {
                const auto& cap = static_cast<const hw::CapsuleCollider&>(c);
                const int dir = std::clamp(cap.direction, 0, 2);
                // The two axes across the capsule's direction: for direction 1 these are 2 and 0.
                const float radius = cap.radius * std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
                // Bullet counts the height without the round ends: height 2 and radius 0.5 leave a
                // cylinder of 1. A capsule shorter than its diameter becomes a sphere.
                const float cylinder = std::max(0.0f, cap.height * s[dir] - 2 * radius);
                if (dir == 0)
                    shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
                else if (dir == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                else
                    shape = std::make_unique<btCapsuleShape>(radius, cylinder);
                break;
            }
            case hw::ColliderShape::ConvexHull:
            case hw::ColliderShape::Mesh: {
                hw::MeshPtr mesh;
                std::vector<glm::vec3> points;
                if (c.shape() == hw::ColliderShape::Mesh) {
                    mesh = static_cast<const hw::MeshCollider&>(c).mesh;
                } else {
                    const auto& hull = static_cast<const hw::ConvexHullCollider&>(c);
                    points = hull.points;
                    mesh = hull.mesh;
                }
                // A hull's own points come first; its mesh only fills in when there are none.
                if (points.empty() && mesh) points = mesh->positions;
                if (points.empty()) return nullptr;
                if (c.shape() == hw::ColliderShape::ConvexHull || forBody || !mesh || mesh->indices.empty()) {
                    auto hull = std::make_unique<btConvexHullShape>();
                    // False puts off the bounding box update, which is then done once after the
                    // last point.
                    for (const auto& p : points) hull->addPoint(Bt(p * s), false);
                    hull->recalcLocalAabb();
                    hull->setMargin(0.02f);
                    shape = std::move(hull);
                    break;
                }
                auto data = std::make_unique<MeshData>();
                for (const auto& p : mesh->positions)
                    data->vertices.insert(data->vertices.end(), {p.x * s.x, p.y * s.y, p.z * s.z});
                for (std::uint32_t i : mesh->indices) data->indices.push_back(static_cast<int>(i));
                // Strides are in bytes: three ints for a triangle, three scalars for a vertex.
                data->array = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * int(sizeof(int)),
                    static_cast<int>(mesh->positions.size()), data->vertices.data(),
                    3 * int(sizeof(btScalar)));
                shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
                // Only the owning pointer moves; the data stays where the shape expects it.
                meshes.push_back(std::move(data));
                break;
            }
        }
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    void AddFixed(const hw::Collider& c) {
        btCollisionShape* shape = ShapeOf(c, false);
        if (!shape) return;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(ColliderPose(c));
        obj->setFriction(c.friction);
        if (c.isTrigger) {
            // Without contact response cars pass through a trigger instead of hitting it.
            obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            obj->forceActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(obj.get(), TriggerGroup, DynamicGroup | KinematicGroup);
            ++figures.triggers;
        } else {
            world.addCollisionObject(obj.get(), StaticGroup, DynamicGroup);
            btVector3 min, max;
            obj->getCollisionShape()->getAabb(obj->getWorldTransform(), min, max);
            // Starts at 0 and only ever sinks: scenery down to -20 puts it at -35, while scenery
            // whose lowest point is 50 leaves it at 0. Triggers do not count.
            floor = std::min(floor, min.y() - 15.0f);
            ++figures.staticColliders;
        }
        objects.push_back(std::move(obj));
    }

    // A kinematic body has mass 0 and takes its pose from the motion state, which Step refreshes
    // from the race.
    void AddMover(hw::Collider& c) {
        btCollisionShape* shape = ShapeOf(c, false);
        if (!shape) return;
        auto motion = std::make_unique<btDefaultMotionState>(ColliderPose(c));
        btRigidBody::btRigidBodyConstructionInfo info(0, motion.get(), shape);
        info.m_friction = c.friction;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Bullet does not follow the motion state of a sleeping kinematic body, so this one must
        // stay awake.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), c.isTrigger ? TriggerGroup : KinematicGroup,
                           c.isTrigger ? DynamicGroup : DynamicGroup | TriggerGroup);
        // The raw pointer is noted before ownership moves to the list below; the object itself
        // stays in place.
        movers.push_back({&c, motion.get()});
        motions.push_back(std::move(motion));
        objects.push_back(std::move(body));
        ++figures.kinematicBodies;
    }

    void AddLooseBody(hw::Rigidbody& rb, const std::vector<hw::Collider*>& colliders) {
        auto compound = std::make_unique<btCompoundShape>();
        const btTransform bodyPose = Pose(rb.transform().position(), rb.transform().rotation());
        for (hw::Collider* c : colliders)
            if (btCollisionShape* shape = ShapeOf(*c, true))
                compound->addChildShape(bodyPose.inverse() * ColliderPose(*c), shape);
        // A body without a usable shape is left out altogether.
        if (compound->getNumChildShapes() == 0) return;
        btVector3 inertia;
        // Without this inertia Bullet would treat the body as unable to turn.
        compound->calculateLocalInertia(rb.mass, inertia);
        auto motion = std::make_unique<btDefaultMotionState>(bodyPose);
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass, motion.get(), compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(Bt(rb.velocity()));
        world.addRigidBody(body.get(), DynamicGroup,
                           DynamicGroup | StaticGroup | KinematicGroup | TriggerGroup);
        // The world keeps plain pointers to these, so the lists take over their ownership for as
        // long as it exists.
        shapes.push_back(std::move(compound));
        motions.push_back(std::move(motion));
        objects.push_back(std::move(body));
        ++figures.looseBodies;
    }

    // Requires a controller with a body, which the constructor has checked. The chassis is a
    // separate Bullet body, so nothing here writes to the race's car.
    void AddCar(VehicleController& vc, const std::vector<hw::Collider*>& colliders,
                WaypointPath* fallbackPath) {
        hw::Rigidbody& rb = *vc.body();
        ReferenceCar car;
        // Bullet treats a mass of zero as immovable, so the mass is kept at 1 or more.
        car.mass = std::max(1.0f, vc.stats.mass);
        car.acceleration = vc.stats.acceleration;
        car.topSpeed = vc.stats.topSpeed;
        car.maxSteer = vc.maxSteerAngle * Pi / 180.0f;
        car.highSpeedSteer = vc.highSpeedSteerAngle * Pi / 180.0f;
        car.centerOfMass = rb.centerOfMass;
        auto* ai = vc.gameObject().GetComponent<AiDriver>();
        // The driver's own path wins over the first one found. If both are missing the path is
        // null, and Drive leaves the car without control.
        car.path = ai && ai->Path ? ai->Path.get() : fallbackPath;
        car.lane = ai ? ai->laneOffset : 0.0f;

        // The chassis is the car's solid colliders around its centre of mass, as our body has them.
        const hw::Transform& t = vc.transform();
        // A Bullet body's origin is its centre of mass, so the pose is taken there and not at the
        // car's origin.
        const btTransform comPose = Pose(t.TransformPoint(car.centerOfMass), t.rotation());
        car.chassis = std::make_unique<btCompoundShape>();
        for (hw::Collider* c : colliders)
            if (btCollisionShape* shape = ShapeOf(*c, true))
                car.chassis->addChildShape(comPose.inverse() * ColliderPose(*c), shape);
        btVector3 inertia;
        car.chassis->calculateLocalInertia(car.mass, inertia);
        car.start = comPose;
        car.motion = std::make_unique<btDefaultMotionState>(comPose);
        btRigidBody::btRigidBodyConstructionInfo info(car.mass, car.motion.get(), car.chassis.get(), inertia);
        info.m_angularDamping = std::max(rb.angularDrag, 0.1f);
        car.body = std::make_unique<btRigidBody>(info);
        // A car standing still would fall asleep and then ignore its engine.
        car.body->setActivationState(DISABLE_DEACTIVATION);
        car.body->setLinearVelocity(Bt(rb.velocity()));
        world.addRigidBody(car.body.get(), DynamicGroup,
                           DynamicGroup | StaticGroup | KinematicGroup | TriggerGroup);

        // Our suspension in Bullet's units: its stiffness and damping are per kilogram of chassis.
        const float omega = 2 * Pi * vc.suspensionFrequency;
        btRaycastVehicle::btVehicleTuning tuning;
        // A spring for this frequency needs omega squared times the mass, shared by four wheels;
        // per kilogram that leaves a quarter. At 1.5 Hz omega is 9.42, its square 88.8 and the
        // result 22.2.
        tuning.m_suspensionStiffness = omega * omega / 4;
        // Damping of a whole car is 2 * ratio * omega per kilogram, and a quarter of it is half of
        // ratio * omega: a ratio of 0.5 at 1.5 Hz gives 2.36.
        tuning.m_suspensionDamping = vc.suspensionDamping * omega / 2;
        tuning.m_suspensionCompression = tuning.m_suspensionDamping;
        // Bullet wants this one in centimetres.
        tuning.m_maxSuspensionTravelCm = vc.suspensionTravel * 100;
        tuning.m_frictionSlip = vc.grip * std::max(0.2f, vc.stats.handling);
        // Each wheel may push with up to four times the car's weight: 47088 N for 1200 kg.
        tuning.m_maxSuspensionForce = car.mass * 9.81f * 4;
        car.raycaster = std::make_unique<WheelRaycaster>();
        car.raycaster->world = &world;
        car.raycaster->self = car.body.get();
        car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body.get(), car.raycaster.get());
        // Right is x, up is y and forward is z, the same columns that Drive reads from the body.
        car.vehicle->setCoordinateSystem(0, 1, 2);
        for (const WheelState& w : vc.wheels()) {
            // Attachment points are moved to the centre of mass because that is the chassis body's
            // origin. Drive steers wheels 0 and 1 and powers 2 and 3, so the list must hold four
            // wheels with the front pair first.
            btWheelInfo& wheel = car.vehicle->addWheel(Bt(w.localAttach - car.centerOfMass),
                                                       btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                       vc.suspensionTravel, vc.wheelRadius, tuning, w.front);
            wheel.m_rollInfluence = 0.1f;  // forces near the centre of mass, as ours, so curves do not tip it
        }
        world.addAction(car.vehicle.get());
        cars.push_back(std::move(car));
        ++figures.cars;
    }

    // Sets one car's controls for the coming step and puts it back on the path if it is lost. A
    // car whose path is missing or has fewer than two points is skipped and does not enter the
    // mean speed.
    void Drive(ReferenceCar& car, float dt) {
        WaypointPath* path = car.path.get();
        if (!path || path->count() < 2) return;
        const btTransform& pose = car.body->getWorldTransform();
        const glm::vec3 position = Glm(pose.getOrigin());
        const glm::vec3 right = Glm(pose.getBasis().getColumn(0));
        const glm::vec3 up = Glm(pose.getBasis().getColumn(1));
        const glm::vec3 forward = Glm(pose.getBasis().getColumn(2));
        // Speed along the car's nose, negative when it rolls backwards.
        const float speed = glm::dot(Glm(car.body->getLinearVelocity()), forward);
        speedSum += std::abs(speed);
        ++carSteps;

        // Once the car is located, the search starts from its last segment, so it does not jump to
        // another stretch that passes close by.
        const PathLocation at =
            car.located ? path->Closest(position, car.segment, 6) : path->Closest(position);
        const float length = path->Length();
        if (car.located) {
            float moved = at.distance - car.lastDistance;
            // Undoes the jump at the seam of a closed path: on a 1000 m loop, going from 998 to 3
            // reads as -995 and becomes 5. The next line does the same for driving backwards.
            if (path->closed && moved < -length / 2) moved += length;
            if (path->closed && moved > length / 2) moved -= length;
            // A jump of 10 m or more in one step is not counted as driven.
            if (std::abs(moved) < 10) figures.pathMetres += moved;
        }
        car.located = true;
        car.segment = at.segment;
        car.lastDistance = at.distance;

        // Pursuit: steer at a point ahead on the path, in the car's lane.
        const float ahead = 6.0f + 0.4f * std::abs(speed);
        // The look-ahead grows with speed to keep the steering calm: 6 m at rest, 14 m at 20 m/s.
        const glm::vec3 lineAhead = path->DirectionAt(at.distance + ahead);
        // Points level to the right of the path. The tiny addition keeps normalize from dividing
        // by zero where the path runs straight up.
        const glm::vec3 laneSide =
            glm::normalize(glm::cross(glm::vec3(0, 1, 0), lineAhead) + glm::vec3(1e-6f));
        const glm::vec3 target = path->PointAt(at.distance + ahead) + laneSide * car.lane - position;
        // Positive to the right: a target 10 m ahead and 1 m to the right gives about 0.1 radians.
        const float angle = std::atan2(glm::dot(target, right), glm::dot(target, forward));
        const float share = std::clamp(std::abs(speed) / car.topSpeed, 0.0f, 1.0f);
        // Slides from the low-speed to the high-speed angle: with 0.6 and 0.1 radians, half the
        // top speed allows 0.35.
        const float limit = car.maxSteer + (car.highSpeedSteer - car.maxSteer) * share;
        const bool jump = path->points()[at.segment].jump;
        // Wheels stay straight on a jump segment, so the car takes off without a turn.
        const float steer = jump ? 0.0f : std::clamp(angle, -limit, limit);
        car.vehicle->setSteeringValue(steer, 0);
        car.vehicle->setSteeringValue(steer, 1);

        // Speed: the top speed, slower for the curve ahead and for the marked points (hints) coming up.
        float wanted = car.topSpeed * 0.9f;
        const float span = 15.0f + 0.8f * std::abs(speed);
        // Rounding can put the product just above 1, where acos gives NaN; hence the clamp.
        const float turn = std::acos(std::clamp(
            glm::dot(path->DirectionAt(at.distance), path->DirectionAt(at.distance + span)), -1.0f, 1.0f));
        // Span over turn is the radius of the curve, and the root gives the speed for 7 m/s2 of
        // sideways pull. A turn of 0.5 radians over 31 m is a radius of 62 m and allows 20.8 m/s.
        // Nearly straight stretches are left out, as their radius grows without limit.
        if (turn > 0.05f) wanted = std::min(wanted, std::sqrt(7.0f * span / turn));
        for (std::size_t i : path->markedPoints()) {
            const float hint = path->points()[i].speedHint;
            if (hint <= 0) continue;
            float gap = path->DistanceAtPoint(i) - at.distance;
            if (path->closed && gap < 0) gap += length;
            // The speed from which braking at 8 m/s2 still reaches the hint in time: a hint of 10
            // with 50 m to go allows 30 m/s. Points behind the car or 80 m and more ahead are
            // ignored.
            if (gap >= 0 && gap < 80) wanted = std::min(wanted, std::sqrt(hint * hint + 2 * 8.0f * gap));
        }
        // The pull fades to 40 percent at top speed and is cut once the wanted speed is reached.
        const float engine = speed < wanted ? car.mass * car.acceleration * (1 - 0.6f * share) : 0.0f;
        // Braking starts 1 m/s above the wanted speed, so the car rolls in between instead of
        // switching back and forth. Bullet takes an impulse per step for each wheel: 1200 kg at
        // 1/60 s gives 80.
        const float brake = speed > wanted + 1 ? car.mass * 16.0f * dt / 4 : 0.0f;
        for (int w = 0; w < 4; ++w) {
            // Only the rear pair drives, each wheel with half of the force.
            car.vehicle->applyEngineForce(w >= 2 ? engine / 2 : 0.0f, w);
            car.vehicle->setBrake(brake, w);
        }

        // Off the course, on its roof or stuck: back onto the path where it was, as the game respawns.
        car.upsideDown = up.y < 0.3f ? car.upsideDown + dt : 0;
        // Falls back to 0 as soon as the car moves again, so short stops do not add up.
        car.slow = std::abs(speed) < 1 ? car.slow + dt : 0;
        if (!path->closed && at.distance > length - 3) {
            // Past the finish of an open course: again from where it started, as a new race would.
            Place(car, car.start);
            // Makes the next call search the whole path, and keeps the trip back to the start out
            // of the distance driven.
            car.located = false;
            ++figures.laps;
        } else if (position.y < floor || car.upsideDown > 1.5f || car.slow > 4) {
            const glm::vec3 direction = path->DirectionAt(at.distance);
            // Turns about the vertical axis only, so the car comes back level even on a slope.
            const glm::quat facing = glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
            // Place expects the pose of the centre of mass, so its offset is turned with the car
            // and added to a point 1 m above the path.
            Place(car, Pose(path->PointAt(at.distance) + glm::vec3(0, 1.0f, 0) + facing * car.centerOfMass,
                            facing));
            ++figures.respawns;
        }
    }

    // Moves a car at once and stops it. Body, interpolation and motion state each hold a pose, and
    // one left behind would still show the old place.
    void Place(ReferenceCar& car, const btTransform& pose) {
        car.body->setWorldTransform(pose);
        car.body->setInterpolationWorldTransform(pose);
        car.motion->setWorldTransform(pose);
        car.body->setLinearVelocity(btVector3(0, 0, 0));
        car.body->setAngularVelocity(btVector3(0, 0, 0));
        car.vehicle->resetSuspension();
        // Brings the collision bounds to the new place right away rather than during the next
        // step.
        world.updateSingleAabb(car.body.get());
        car.upsideDown = car.slow = 0;
    }
};

BulletVehicleReference::BulletVehicleReference(hw::Engine& race)
    : world_(std::make_unique<BulletReferenceWorld>()) {
    BulletReferenceWorld& w = *world_;
    w.world.setGravity(btVector3(0, -9.81f, 0));
    // Only active objects get new bounds in each step; movers and cars never sleep, so they stay
    // up to date.
    w.world.setForceUpdateAllAabbs(false);
    WaypointPath* firstPath = nullptr;
    std::vector<VehicleController*> cars;
    std::vector<hw::Collider*> colliders;
    // Only gathers pointers. Nothing is built yet, because a car may be visited before the path it
    // falls back on.
    race.VisitObjects([&](hw::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* path = o.GetComponent<WaypointPath>(); path && !firstPath) firstPath = path;
        if (auto* vc = o.GetComponent<VehicleController>(); vc && vc->enabled() && vc->body())
            cars.push_back(vc);
        for (const auto& component : o.components())
            if (auto* c = dynamic_cast<hw::Collider*>(component.get()); c && c->enabled())
                colliders.push_back(c);
    });
    // A list searched from the front keeps the order of the visit, which a map keyed by pointer
    // would not, so bodies enter the world in that same order.
    std::vector<std::pair<hw::Rigidbody*, std::vector<hw::Collider*>>> bodies;
    for (hw::Collider* c : colliders) {
        hw::Rigidbody* rb = c->attachedRigidbody();
        if (!rb) {
            w.AddFixed(*c);
        } else if (rb->isKinematic) {
            // Each collider of a kinematic body becomes a mover of its own, triggers included.
            w.AddMover(*c);
        } else if (!c->isTrigger) {
            // Gathers the solid colliders of one dynamic body; its triggers have been passed over.
            auto it =
                std::find_if(bodies.begin(), bodies.end(), [rb](const auto& b) { return b.first == rb; });
            if (it == bodies.end()) it = bodies.insert(bodies.end(), {rb, {}});
            it->second.push_back(c);
        }
    }
    for (auto& [rb, parts] : bodies) {
        // A body that belongs to one of the gathered controllers is built as a car, any other as a
        // loose body.
        auto car =
            std::find_if(cars.begin(), cars.end(), [rb](VehicleController* vc) { return vc->body() == rb; });
        if (car != cars.end())
            w.AddCar(**car, parts, firstPath);
        else
            w.AddLooseBody(*rb, parts);
    }
}

// Defined here because destroying the world needs its full type, which only this file has.
BulletVehicleReference::~BulletVehicleReference() = default;

// Poses and controls are set first so that this same step already uses them.
void BulletVehicleReference::Step(float dt) {
    BulletReferenceWorld& w = *world_;
    // A mover whose collider is gone keeps its last pose.
    for (auto& mover : w.movers)
        if (hw::Collider* c = mover.collider.get()) mover.motion->setWorldTransform(ColliderPose(*c));
    for (auto& car : w.cars) w.Drive(car, dt);
    // Zero substeps make Bullet advance by exactly dt in one go, without splitting or
    // interpolating.
    w.world.stepSimulation(dt, 0, dt);
    w.figures.seconds += dt;
}

BulletVehicleReference::Figures BulletVehicleReference::figures() const {
    Figures f = world_->figures;
    // The mean of absolute speed over each car and step counted in Drive; before the first one it
    // is 0 instead of a division by zero.
    f.meanSpeed = world_->carSteps ? world_->speedSum / static_cast<double>(world_->carSteps) : 0;
    return f;
}

}  // namespace highwire
