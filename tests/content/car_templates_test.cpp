/*
 * Spawns cars, wrecks and display models on a flat ground, runs frames of real physics and checks
 * what the templates put together. The number given to a template is the car's place in the
 * catalog, which is where the expected speed and mass come from. Keys are queued on the fixture's
 * own input object, and the cars react in the frames that follow. Heights and distances are
 * measured from the world origin, where the ground's surface lies.
 */
#include "content/cars/car_templates.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/cars/car_catalog.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/oponents.h"
#include "race/player.h"
#include "race/wreck_pieces.h"
#include "race/wreck_player_car_explosion.h"

namespace highwire {
namespace {

// A wide flat ground and the keyboard as the only driver.
struct Ground : ::testing::Test {
    hw::Engine engine;
    std::shared_ptr<hw::Input> input = std::make_shared<hw::Input>();
    Ground() {
        engine.SetService(input);
        // The input has to be advanced once per frame; here the fixture does it in the Input
        // stage.
        engine.AddSystem(hw::Stage::Input, [raw = input.get()](float) { raw->BeginFrame(); });
        auto& ground = engine.CreateObject("Ground");
        auto& box = ground.AddComponent<hw::BoxCollider>();
        box.size = {600, 1, 600};
        // The box is 1 high and centred half a unit down, so its top is at y = 0. It reaches 300
        // units from the origin along x and z.
        box.center = {0, -0.5f, 0};
    }
    // The quaternion is the identity, w first, so a car faces +z. The default height lets it drop
    // a little onto its wheels instead of starting inside the ground.
    hw::GameObject& Spawn(const hw::Template& t, glm::vec3 at = {0, 0.3f, 0}) {
        return engine.Instantiate(t, at, glm::quat(1, 0, 0, 0));
    }
};

TEST_F(Ground, APlayerCarStandsOnItsFourWheelsWithItsHiddenWreckAndBrakeLight) {
    auto& car = Spawn(PlayerCarTemplate(engine, 3));
    // One and a half seconds for the car to drop and come to rest before its wheels and height are
    // checked.
    engine.Frames(90);
    EXPECT_EQ(car.tag(), "Player");
    auto* vc = car.GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc->GroundedWheels(), 4);
    EXPECT_TRUE(vc->ControlEnabled);
    const CarData& data = CarCatalog::Of(engine).car(3);
    EXPECT_FLOAT_EQ(vc->stats.topSpeed, data.stats.topSpeed);
    EXPECT_FLOAT_EQ(car.GetComponent<hw::Rigidbody>()->mass, data.stats.mass);
    // Standing on the ground: neither sunk in nor floating, the body clear of it.
    EXPECT_GT(car.transform().position().y, -0.3f);
    EXPECT_LT(car.transform().position().y, 0.3f);

    auto* rules = car.GetComponent<_Player>();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(rules->DestroyCar);
    EXPECT_EQ(rules->DestroyCar->parent(), &car);
    // The wreck travels with the car as a hidden child until a crash needs it.
    EXPECT_FALSE(rules->DestroyCar->activeSelf());
    EXPECT_EQ(rules->DestroyCar->tag(), "PlayerDestroyCar");
    EXPECT_NE(rules->DestroyCar->GetComponent<PlayerCarExplosion>(), nullptr);
    ASSERT_NE(rules->BrakeMats, nullptr);
    // The rules must hold the very material the mesh draws with, or a change made through them
    // would not show on the car.
    EXPECT_EQ(car.FindChild("BrakeLights")->GetComponent<hw::MeshRenderer>()->material, rules->BrakeMats);
    EXPECT_EQ(vc->wheelVisuals.size(), 4u);
}

TEST_F(Ground, EachSpawnHasItsOwnBrakeLight) {
    auto& a = Spawn(PlayerCarTemplate(engine, 0));
    auto& b = Spawn(PlayerCarTemplate(engine, 0), {10, 0.3f, 0});
    // With a shared material, one car braking would light up the other as well.
    EXPECT_NE(a.GetComponent<_Player>()->BrakeMats, b.GetComponent<_Player>()->BrakeMats);
}

TEST_F(Ground, ThePlayerCarDrivesOnTheKeyboardWithItsWheelsSpinningAndSteering) {
    auto& car = Spawn(PlayerCarTemplate(engine, 0));
    engine.Frames(30);
    auto* wheel = car.FindChild("WheelFL");
    const glm::quat spinBefore = wheel->transform().localRotation;
    input->QueueKey(hw::Key::Up, true);
    engine.Frames(180);
    EXPECT_GT(car.transform().position().z, 15.0f);
    EXPECT_NE(wheel->transform().localRotation, spinBefore) << "the wheel turns as the car rolls";
    input->QueueKey(hw::Key::Left, true);
    engine.Frames(5);
    // Left is a negative angle. The Up key was not released, so the car is still driving.
    EXPECT_LT(car.GetComponent<VehicleController>()->wheels()[0].steerAngle, -1.0f);
}

// Top speed after a long straight, with the engine only: the data makes the cars differ on the road.
TEST_F(Ground, TheFastestCarOfTheGarageOutrunsTheFirst) {
    auto& slow = Spawn(PlayerCarTemplate(engine, 0), {-20, 0.3f, 0});
    // Forty units to the side, so the two cars do not touch on the way. The same key drives both.
    auto& fast = Spawn(PlayerCarTemplate(engine, 9), {20, 0.3f, 0});
    input->QueueKey(hw::Key::Up, true);
    engine.Frames(60 * 10);
    EXPECT_GT(fast.transform().position().z, slow.transform().position().z + 20.0f);
}

TEST_F(Ground, AnOpponentWaitsForTheStartWithItsDriverAndRaceRules) {
    auto& car = Spawn(OpponentCarTemplate(engine, 5));
    EXPECT_NE(car.tag(), "Player");
    auto* vc = car.GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_FALSE(vc->ControlEnabled);
    EXPECT_NE(car.GetComponent<AiDriver>(), nullptr);
    EXPECT_NE(car.GetComponent<_Oponents>(), nullptr);
    engine.Frames(120);
    // The length includes the height, so this also fails if the car sinks or is thrown up.
    EXPECT_LT(glm::length(car.transform().position() - glm::vec3(0, 0, 0)), 0.5f) << "held until released";
}

TEST_F(Ground, AnOpponentsWreckWaitsHiddenThenFliesApartWhenShown) {
    auto& wreck = Spawn(OpponentWreckTemplate(engine, 2), {0, 0.2f, 0});
    EXPECT_FALSE(wreck.activeSelf());
    EXPECT_NE(wreck.GetComponent<CarExplosion>(), nullptr);
    engine.Frames(2);
    wreck.SetActive(true);
    std::vector<hw::GameObject*> pieces;
    for (auto& c : wreck.children())
        if (c->GetComponent<hw::Rigidbody>()) pieces.push_back(c.get());
    ASSERT_GE(pieces.size(), 8u);
    for (auto* p : pieces) EXPECT_NE(p->GetComponent<DestroyObj>(), nullptr) << p->name;
    // The raw piece pointers are read after these frames, so the pieces must still exist by then.
    // A much longer run would need handles.
    engine.Frames(30);
    float highest = 0, widest = 0;
    for (auto* p : pieces) {
        highest = std::max(highest, p->transform().position().y);
        const glm::vec3 d = p->transform().position();
        // The wreck stands at x = z = 0, so the distance from the origin is how far a piece flew.
        widest = std::max(widest, std::hypot(d.x, d.z));
    }
    EXPECT_GT(highest, 1.5f) << "pieces are thrown up";
    EXPECT_GT(widest, 3.0f) << "and out";
}

TEST_F(Ground, AWeightDroppedOnAFinishCarLeavesItsWreckBehind) {
    auto& stage = engine.CreateObject("Stage");
    auto& car = BuildFinishCar(stage, "FinishCar", 4);
    // Taken now because the component goes away with the car.
    auto* wreck = car.GetComponent<EndingcarDestroy>()->DestroyCar.get();
    ASSERT_NE(wreck, nullptr);
    // A handle turns false once its object is destroyed, where a raw pointer would dangle.
    hw::Handle<hw::GameObject> carHandle(&car);
    engine.Frames(30);
    EXPECT_NEAR(car.transform().position().y, 0.0f, 0.05f) << "stands on the ground";
    auto& weight = engine.CreateObject("Weight");
    weight.SetTag("Hurdles");
    weight.transform().localPosition = {0, 6, 0};
    weight.AddComponent<hw::BoxCollider>().size = {2, 1, 2};
    weight.AddComponent<hw::Rigidbody>().mass = 3000;
    engine.Frames(90);
    EXPECT_FALSE(carHandle) << "the car is gone";
    EXPECT_TRUE(wreck->activeInHierarchy());
    // Detached from the car; as its child it would have been removed along with it.
    EXPECT_EQ(wreck->parent(), nullptr);
}

TEST_F(Ground, ACarModelHasEveryPartButNoPhysics) {
    auto& stand = engine.CreateObject("Stand");
    auto& model = BuildCarModel(stand, "Model7", 7);
    std::vector<hw::MeshRenderer*> renderers;
    // Passing true includes hidden children, so the count covers parts that are switched off.
    model.GetComponentsInChildren(renderers, true);
    EXPECT_EQ(renderers.size(), 6u);  // body, brake lights, four wheels
    std::vector<hw::Collider*> colliders;
    model.GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
}

}  // namespace
}  // namespace highwire
