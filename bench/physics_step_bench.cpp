// One physics step of a stunt-level-sized world through our layer and through raw Bullet stepping the
// same bodies, and the step cost as the number of cars grows.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"

namespace {

// Seconds per step. MovingPropAt also derives its time from it, so the hazards keep their speed in
// m/s if it changes.
constexpr float kStep = 0.02f;
constexpr int kGrid = 160;       // 160 x 160 cells, two triangles each: 51,200 triangles
constexpr float kSize = 400.0f;  // metres across
constexpr int kStaticProps = 25;
constexpr int kMovingProps = 25;
constexpr int kTriggers = 30;

// Ground height in metres, within 1.5 of zero. The mesh matches it exactly at its vertices only;
// between them the triangles are flat.
float Height(float x, float z) {
    return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

hw::MeshPtr TrackMesh() {
    auto mesh = std::make_shared<hw::Mesh>();
    mesh->name = "track";
    const float step = kSize / kGrid;
    // Both loops include kGrid, since 160 cells need 161 vertices a side. Vertices go in row by
    // row along x, which the index formula below relies on.
    for (int z = 0; z <= kGrid; ++z)
        for (int x = 0; x <= kGrid; ++x) {
            const float px = -kSize / 2 + x * step, pz = -kSize / 2 + z * step;
            mesh->positions.push_back({px, Height(px, pz), pz});
        }
    const auto row = static_cast<std::uint32_t>(kGrid + 1);
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x) {
            const auto i = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            // Two triangles share the diagonal from i + 1 to i + row, both wound so that their
            // normals point up. For x = 2, z = 1, i is 1 * 161 + 2 = 163.
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    return mesh;
}

// Where the props, triggers and cars stand: the same in both worlds.
glm::vec3 StaticPropAt(int i) {
    return {-150.0f + 12.0f * i, 2.0f, 60.0f};
}
glm::vec3 MovingPropAt(int i, int step) {
    const float t = static_cast<float>(step) * kStep;
    // Depends on i and step alone, so both worlds get the same poses as long as their step
    // counters agree. Height swings between 1 and 5 m, z between -63 and -57, and i shifts the
    // phase so the hazards don't move in unison.
    return {-150.0f + 12.0f * i, 3.0f + 2.0f * std::sin(t * 2.0f + i), -60.0f + 3.0f * std::cos(t + i)};
}
glm::vec3 TriggerAt(int i) {
    // A row along z = 0, across the cars' way. A gate is 6 m wide: the one at x = -15 spans -18 to
    // -12 and so catches the car that starts at x = -14.
    return {-145.0f + 10.0f * i, 2.0f, 0.0f};
}
glm::vec3 CarAt(int i) {
    // Eight cars to a row, rows 8 m apart: car 10 stands at x = -8, z = -32. With 30 cars the last
    // row is at z = -16, still short of the gates.
    return {-20.0f + 6.0f * static_cast<float>(i % 8), 2.0f, -40.0f + 8.0f * static_cast<float>(i / 8)};
}
const glm::vec3 kCarSize{1.8f, 0.9f, 4.2f};
constexpr float kCarMass = 1200.0f;
// At 18 m/s a car moves 0.36 m a step, so the first row covers its 40 m to the gates in about 111
// steps, well inside the 300 between restarts.
const glm::vec3 kCarVelocity{0.0f, 0.0f, 18.0f};

// Cars slide through the trigger row: every 300 steps they are put back at their start.
bool Restart(int step) {
    // Also true at step 0, and that matters: the constructors give the cars no velocity, so the
    // first Step is what launches them.
    return step % 300 == 0;
}

struct OurWorld {
    hw::Engine engine;
    // Bound to the engine above, so it has to stay declared after it.
    hw::PhysicsWorld& world = hw::PhysicsWorld::Of(engine);
    std::vector<hw::GameObject*> cars, moving;
    int step = 0;

    explicit OurWorld(int carCount) {
        auto& track = engine.CreateObject("Track");
        track.AddComponent<hw::MeshCollider>().mesh = TrackMesh();
        for (int i = 0; i < kStaticProps; ++i) {
            auto& o = engine.CreateObject("Prop");
            o.transform().localPosition = StaticPropAt(i);
            o.AddComponent<hw::BoxCollider>().size = {2, 4, 2};
        }
        for (int i = 0; i < kMovingProps; ++i) {
            auto& o = engine.CreateObject("Hazard");
            o.transform().localPosition = MovingPropAt(i, 0);
            o.AddComponent<hw::BoxCollider>().size = {3, 1, 3};
            // Kinematic, so gravity and contacts don't move it; Step places it through its
            // transform.
            o.AddComponent<hw::Rigidbody>().isKinematic = true;
            moving.push_back(&o);
        }
        for (int i = 0; i < kTriggers; ++i) {
            auto& o = engine.CreateObject("Gate");
            o.transform().localPosition = TriggerAt(i);
            auto& box = o.AddComponent<hw::BoxCollider>();
            box.size = {6, 4, 2};
            box.isTrigger = true;
        }
        for (int i = 0; i < carCount; ++i) {
            auto& o = engine.CreateObject("Car");
            o.transform().localPosition = CarAt(i);
            auto& box = o.AddComponent<hw::BoxCollider>();
            box.size = kCarSize;
            box.friction = 0;  // sliding on like a car rolling, through the gates
            o.AddComponent<hw::Rigidbody>().mass = kCarMass;
            cars.push_back(&o);
        }
    }
    void Step() {
        // Poses are written before the physics step so that this step already collides against
        // them.
        for (int i = 0; i < kMovingProps; ++i) moving[i]->transform().localPosition = MovingPropAt(i, step);
        if (Restart(step))
            for (std::size_t i = 0; i < cars.size(); ++i) {
                cars[i]->transform().localPosition = CarAt(static_cast<int>(i));
                // Contacts may have turned a car since its last start, so rotation and spin are
                // reset along with place and velocity.
                cars[i]->transform().localRotation = glm::quat(1, 0, 0, 0);
                auto* rb = cars[i]->GetComponent<hw::Rigidbody>();
                rb->SetVelocity(kCarVelocity);
                rb->SetAngularVelocity({0, 0, 0});
            }
        world.Step(kStep);
        ++step;
    }
};

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from the addresses of the four members above, which must therefore be declared before
    // it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<int> indices;
    std::vector<btScalar> vertices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    // Bullet keeps raw pointers to shapes, bodies and motion states. Each is held by its own
    // unique_ptr, so its address stays the same when these vectors grow.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btMotionState>> states;
    std::vector<btRigidBody*> cars;
    std::vector<btRigidBody*> moving;
    std::vector<btDefaultMotionState*> movingStates;
    int step = 0;

    static btTransform At(const glm::vec3& p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }

    explicit RawWorld(int carCount) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // By default Bullet refreshes the bounds of every object each step; this limits it to
        // active ones, so the resting track and props cost nothing there.
        world.setForceUpdateAllAabbs(false);
        auto mesh = TrackMesh();
        for (auto& p : mesh->positions) vertices.insert(vertices.end(), {p.x, p.y, p.z});
        for (auto i : mesh->indices) indices.push_back(static_cast<int>(i));
        // Refers to the two vectors without copying them, so they must be complete by now and must
        // not grow later. The arguments are 51,200 triangles with a stride of three ints, then
        // 25,921 vertices with a stride of three scalars.
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh->positions.size()), vertices.data(),
            3 * static_cast<int>(sizeof(btScalar)));
        // The second true builds the bounding volume tree right here, which reads the vertex and
        // index data.
        auto track = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
        // Group bits here are 1 for cars, 2 for static, 4 for hazards and 8 for gates. A pair is
        // tested only if each side's mask holds the other's group: hazards (4, mask 1 | 8) meet
        // cars and gates, while static objects (2, mask 1) meet cars alone.
        AddStatic(track.get(), At({0, 0, 0}), 2, 1);
        shapes.push_back(std::move(track));
        for (int i = 0; i < kStaticProps; ++i) {
            // btBoxShape takes half extents: this is the 2 x 4 x 2 box of OurWorld. The hazards,
            // gates and cars below are halved in the same way.
            auto box = std::make_unique<btBoxShape>(btVector3(1, 2, 1));
            AddStatic(box.get(), At(StaticPropAt(i)), 2, 1);
            shapes.push_back(std::move(box));
        }
        for (int i = 0; i < kMovingProps; ++i) {
            auto box = std::make_unique<btBoxShape>(btVector3(1.5f, 0.5f, 1.5f));
            auto compound = std::make_unique<btCompoundShape>(true, 1);
            compound->addChildShape(btTransform::getIdentity(), box.get());
            auto state = std::make_unique<btDefaultMotionState>(At(MovingPropAt(i, 0)));
            // Mass 0 gives a body that forces don't move; the kinematic flag below then lets its
            // motion state move it.
            btRigidBody::btRigidBodyConstructionInfo info(0, state.get(), compound.get());
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Must come before addRigidBody, which puts a body with the static flag to sleep
            // unless deactivation is disabled. Bullet would not take new poses for a sleeping
            // hazard.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), 4, 1 | 8);
            moving.push_back(body.get());
            movingStates.push_back(state.get());
            shapes.push_back(std::move(box));
            shapes.push_back(std::move(compound));
            states.push_back(std::move(state));
            objects.push_back(std::move(body));
        }
        for (int i = 0; i < kTriggers; ++i) {
            auto box = std::make_unique<btBoxShape>(btVector3(3, 2, 1));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(box.get());
            obj->setWorldTransform(At(TriggerAt(i)));
            // Overlaps are still found, but the solver applies no push, so cars pass through. The
            // call replaces all flags, including the static one that a new collision object starts
            // with.
            obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            obj->forceActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(obj.get(), 8, 1 | 4);
            shapes.push_back(std::move(box));
            objects.push_back(std::move(obj));
        }
        for (int i = 0; i < carCount; ++i) {
            auto box =
                std::make_unique<btBoxShape>(btVector3(kCarSize.x / 2, kCarSize.y / 2, kCarSize.z / 2));
            // The margin lies inside the half extents, so the outer size stays 1.8 x 0.9 x 4.2.
            box->setMargin(0.04f);
            auto compound = std::make_unique<btCompoundShape>(true, 1);
            compound->addChildShape(btTransform::getIdentity(), box.get());
            btVector3 inertia;
            // Without a local inertia the body would get zero inverse inertia, and contacts could
            // not turn it.
            compound->calculateLocalInertia(kCarMass, inertia);
            auto state = std::make_unique<btDefaultMotionState>(At(CarAt(i)));
            btRigidBody::btRigidBodyConstructionInfo info(kCarMass, state.get(), compound.get(), inertia);
            // A car may fall asleep only when slower than 0.02 m/s and 0.02 rad/s, so sliding cars
            // stay awake and keep costing time.
            info.m_linearSleepingThreshold = 0.02f;
            info.m_angularSleepingThreshold = 0.02f;
            info.m_friction = 0;
            auto body = std::make_unique<btRigidBody>(info);
            // The continuous sweep starts when a step moves a car more than 0.45 m, that is above
            // 22.5 m/s. At the launch speed, 0.36 m a step, it stays off.
            body->setCcdMotionThreshold(kCarSize.y * 0.5f);
            body->setCcdSweptSphereRadius(kCarSize.y * 0.4f);
            world.addRigidBody(body.get(), 1, 1 | 2 | 4 | 8);
            cars.push_back(body.get());
            shapes.push_back(std::move(box));
            shapes.push_back(std::move(compound));
            states.push_back(std::move(state));
            objects.push_back(std::move(body));
        }
    }
    // Takes no ownership of the shape: the caller must keep it in shapes. A plain collision object
    // is static by default, so it needs neither body nor mass.
    void AddStatic(btCollisionShape* shape, const btTransform& t, int group, int mask) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(t);
        world.addCollisionObject(obj.get(), group, mask);
        objects.push_back(std::move(obj));
    }
    void Step() {
        // Bullet reads a kinematic body's pose from its motion state during the step, so the new
        // pose goes there first.
        for (int i = 0; i < kMovingProps; ++i) movingStates[i]->setWorldTransform(At(MovingPropAt(i, step)));
        if (Restart(step))
            for (std::size_t i = 0; i < cars.size(); ++i) {
                cars[i]->setWorldTransform(At(CarAt(static_cast<int>(i))));
                // Bullet derives the pose it hands to the motion state from the interpolation
                // transform, so this has to jump with the body.
                cars[i]->setInterpolationWorldTransform(cars[i]->getWorldTransform());
                cars[i]->setLinearVelocity(btVector3(kCarVelocity.x, kCarVelocity.y, kCarVelocity.z));
                cars[i]->setAngularVelocity(btVector3(0, 0, 0));
                // A car that came to rest may be asleep and would otherwise not start again.
                cars[i]->activate(true);
                // Moves the broadphase box along with the car at once instead of leaving it at the
                // old place.
                world.updateSingleAabb(cars[i]);
            }
        // With 0 substeps allowed, Bullet takes one step of exactly the time passed and carries no
        // remainder over, so one call is one step as in OurWorld.
        world.stepSimulation(kStep, 0, kStep);
        ++step;
    }
};

void Quiet() {
    hw::PlatformLog::SetQuiet(true);
}

// Counts the gates' reports, to show the benchmark world does report.
class GateCounter : public hw::Component {
  public:
    // Borrowed, and read without a check: it has to be set before the first gate is entered and
    // must outlive the stepping.
    long* count = nullptr;
    void OnTriggerEnter(hw::Collider&) override { ++*count; }
};

void BM_StepOurLayer(benchmark::State& state) {
    Quiet();
    OurWorld w(static_cast<int>(state.range(0)));
    long enters = 0;
    w.engine.VisitObjects([&](hw::GameObject& o) {
        // Relies on the name OurWorld gives its triggers. The gates share one counter.
        if (o.name == "Gate") o.AddComponent<GateCounter>().count = &enters;
    });
    // The untimed steps include step 0, so the cars are already launched when timing starts.
    for (int i = 0; i < 10; ++i) w.Step();
    for (auto _ : state) w.Step();
    // enters also counts the ten warm-up steps, so it is divided by all steps taken rather than by
    // the iterations: 3 enters in 300 steps give 10.
    state.counters["gate_enters_per_1000_steps"] =
        1000.0 * static_cast<double>(enters) / static_cast<double>(w.step);
}

void BM_StepRawBullet(benchmark::State& state) {
    RawWorld w(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) w.Step();
    for (auto _ : state) w.Step();
}

// Both worlds stepped in turn over the same steps, so drift of the machine hits both alike; the ratio
// is a counter of the run.
void BM_StepRatio(benchmark::State& state) {
    Quiet();
    const int cars = static_cast<int>(state.range(0));
    OurWorld ours(cars);
    RawWorld raw(cars);
    // Stepped equally often before and during timing, so both worlds restart their cars in the
    // same iteration.
    for (int i = 0; i < 10; ++i) ours.Step(), raw.Step();
    double oursNs = 0, rawNs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        // Only the two Step calls are summed. The benchmark's own time per iteration covers both
        // worlds and the clock reads, so the counters are the figures to compare.
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ns"] = oursNs / n;
    state.counters["raw_ns"] = rawNs / n;
    // Above 1 our layer is the slower one: 30 us against 20 us gives 1.5.
    state.counters["ratio"] = rawNs > 0 ? oursNs / rawNs : 0;
}

// The whole fixed step of racing cars: AI drivers, raycast-wheel vehicles and the physics step.
struct RacingWorld {
    hw::Engine engine;
    explicit RacingWorld(int carCount) {
        auto& track = engine.CreateObject("Track");
        track.AddComponent<hw::MeshCollider>().mesh = TrackMesh();
        auto& path = engine.CreateObject("Path").AddComponent<highwire::WaypointPath>();
        std::vector<highwire::Waypoint> points;
        // A circle of radius 120 m, well inside the 400 m track, with points about 15.7 m apart.
        // Point 47 lies one spacing before point 0, so none is doubled.
        for (int i = 0; i < 48; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / 48.0f;
            const float x = 120 * std::cos(a), z = 120 * std::sin(a);
            points.push_back({{x, Height(x, z), z}});
        }
        path.SetPoints(std::move(points));
        for (int i = 0; i < carCount; ++i) {
            auto& car = engine.CreateObject("Car");
            const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(carCount);
            const float x = 120 * std::cos(a), z = 120 * std::sin(a);
            // Starts 1 m above the ground so the car drops onto its wheels rather than beginning
            // inside the mesh.
            car.transform().localPosition = {x, Height(x, z) + 1.0f, z};
            // Turning by -a points local +z along the circle in the order of the path's points: at
            // a = 0 it is world +z, a quarter round it is -x.
            car.transform().localRotation = glm::angleAxis(-a, glm::vec3(0, 1, 0));
            car.AddComponent<highwire::VehicleController>();
            // Spreads the cars over three lanes, at -3, 0 and 3 m.
            car.AddComponent<highwire::AiDriver>().laneOffset = static_cast<float>(i % 3) * 3.0f - 3.0f;
        }
        // 120 frames of 0.02 s are 2.4 s of driving before any timing, so the drop at the start is
        // not measured.
        for (int i = 0; i < 120; ++i) engine.Frame(kStep);
    }
};

void BM_RacingStep(benchmark::State& state) {
    Quiet();
    RacingWorld w(static_cast<int>(state.range(0)));
    // One frame of 0.02 s is one fixed step with its FixedUpdates.
    for (auto _ : state) w.engine.Frame(kStep);
}

}  // namespace

BENCHMARK(BM_StepOurLayer)->Arg(3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepRawBullet)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StepRatio)->Arg(3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The same measurement with more cars shows how the ratio changes as moving bodies outweigh the
// fixed scenery.
BENCHMARK(BM_StepRatio)
    ->Arg(10)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RacingStep)
    ->Arg(3)
    ->Arg(10)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
