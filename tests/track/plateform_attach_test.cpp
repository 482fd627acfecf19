/*
 * Checks that PlateformAttach carries a car tagged "Player" along with a moving platform while it
 * is inside the platform's trigger. Entering and staying set target and playercar; after that,
 * each platform movement is added to the car's position, leaving its velocity and rotation alone.
 * Most tests isolate this with a floating car and one physics step per frame; the last one adds
 * gravity, contact and a tweened deck.
 */
#include "track/plateform_attach.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/tween/tween_animation.h"

namespace highwire {
namespace {

constexpr float Step = 0.02f;  // one frame of this length is exactly one physics step

// A platform with a trigger over its deck, and a floating "car" inside the trigger: without gravity
// and contact, only the rule can move the car sideways.
struct FloatingCar : ::testing::Test {
    // Declared first because the members below are created through it, in the order they are
    // listed.
    hw::Engine engine;
    hw::GameObject& platform = engine.CreateObject("Platform");
    PlateformAttach& attach = platform.AddComponent<PlateformAttach>();
    hw::GameObject& car = engine.CreateObject("Car");
    hw::Rigidbody* body = nullptr;

    FloatingCar() {
        auto& zone = platform.AddComponent<hw::BoxCollider>();
        zone.isTrigger = true;
        zone.size = {8, 3, 8};
        car.SetTag("Player");
        car.transform().localPosition = {0, 0.5f, 0};
        car.AddComponent<hw::BoxCollider>().size = {1, 0.5f, 2};
        body = &car.AddComponent<hw::Rigidbody>();
        body->useGravity = false;
        body->mass = 1000;
    }
    void StepOnce() { engine.Frame(Step); }
};

TEST_F(FloatingCar, AStandingCarMovesByExactlyThePlatformsMovementEachStep) {
    StepOnce();  // enter and first stay report
    ASSERT_EQ(attach.target.get(), &car);
    for (int i = 1; i <= 3; ++i) {
        platform.transform().localPosition.x += 1.0f;
        StepOnce();
        EXPECT_NEAR(car.transform().position().x, 1.0f * i, 1e-4f) << "after platform move " << i;
        EXPECT_NEAR(car.transform().position().z, 0.0f, 1e-4f);
    }
}

TEST_F(FloatingCar, ADrivingCarKeepsItsOwnSpeedRelativeToTheDeck) {
    // Own motion and carrying have to add up: 10 steps of 0.02 s at 5 m/s give 1 m along z, and 10
    // platform moves of 0.1 give 1 m along x. The unchanged velocity shows that carrying doesn't
    // push the car.
    body->SetVelocity({0, 0, 5});
    StepOnce();
    const float z0 = car.transform().position().z;
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        platform.transform().localPosition.x += 0.1f;
        StepOnce();
    }
    EXPECT_NEAR(car.transform().position().x, 0.1f * steps, 1e-3f);
    EXPECT_NEAR(car.transform().position().z - z0, 5.0f * Step * steps, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 5.0f, 1e-3f);
}

TEST_F(FloatingCar, ACarThatLeftTheTriggerIsNoLongerCarried) {
    body->SetVelocity({0, 0, 20});
    StepOnce();
    ASSERT_TRUE(attach.target);
    // At 20 m/s the car covers 0.4 m per step and clears the trigger once its centre is 5 m out (4
    // for the zone plus 1 for the car), after about 13 steps. The cap of 30 ends the loop if
    // target is never cleared.
    for (int i = 0; i < 30 && attach.target; ++i) StepOnce();  // drives off the deck
    ASSERT_FALSE(attach.target);
    EXPECT_EQ(attach.playercar.get(), &car) << "the last car that entered is still known";
    body->SetVelocity({0, 0, 0});
    const float x = car.transform().position().x;
    platform.transform().localPosition.x += 2.0f;
    StepOnce();
    StepOnce();
    EXPECT_NEAR(car.transform().position().x, x, 1e-4f);
}

TEST_F(FloatingCar, ObjectsNotTaggedPlayerAreIgnored) {
    // The tag has to change before the first step, as that is when the car is reported as
    // entering.
    car.SetTag("Untagged");
    StepOnce();
    platform.transform().localPosition.x += 1.0f;
    StepOnce();
    EXPECT_FALSE(attach.playercar);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1e-4f);
}

TEST_F(FloatingCar, TheCarsRotationIsNotTouched) {
    StepOnce();
    car.transform().SetRotation(hw::EulerDegrees({0, 30, 0}));
    platform.transform().localPosition.x += 1.0f;
    StepOnce();
    EXPECT_NEAR(car.transform().eulerAngles().y, 30.0f, 1e-3f);
}

// In practice: a frictionless deck moved by its looping content animation carries a car that stands on
// it under gravity; without the rule the deck would slide away under the car.
TEST(PlateformAttach, ATweenedPlatformCarriesAStandingCarByItsOwnMovement) {
    hw::Engine engine;
    auto& platform = engine.CreateObject("Platform");
    auto& deckBody = platform.AddComponent<hw::Rigidbody>();
    deckBody.isKinematic = true;
    auto& deck = platform.AddComponent<hw::BoxCollider>();
    deck.size = {6, 0.5f, 6};
    // With no friction on deck or car, contact can't drag the car along, so sideways movement has
    // to come from PlateformAttach.
    deck.friction = 0;
    auto& zone = platform.AddComponent<hw::BoxCollider>();
    zone.isTrigger = true;
    // The zone spans y from 0.25 to 2.75, so it begins right at the deck's top face and encloses
    // the standing car.
    zone.center = {0, 1.5f, 0};
    zone.size = {6, 2.5f, 6};
    platform.AddComponent<PlateformAttach>();
    auto& motion = platform.AddComponent<TweenAnimation>();
    // Linear easing makes the position easy to predict: 10 m in 4 s puts the deck near 7.5 m after
    // 3 s, above the 6 m checked below.
    motion.steps = {{TweenAnimationStep::Kind::Move, {10, 0, 0}, 4.0f, Ease::Linear},
                    {TweenAnimationStep::Kind::Move, {0, 0, 0}, 4.0f, Ease::Linear}};

    auto& car = engine.CreateObject("Car");
    car.SetTag("Player");
    car.transform().localPosition = {0, 0.6f, 0};
    auto& shape = car.AddComponent<hw::BoxCollider>();
    shape.size = {1.5f, 0.6f, 3};
    shape.friction = 0;
    car.AddComponent<hw::Rigidbody>().mass = 1200;

    engine.Frames(60 * 3);  // three quarters of the way out
    const float deckX = platform.transform().position().x;
    EXPECT_GT(deckX, 6.0f);
    EXPECT_NEAR(car.transform().position().x, deckX, 0.3f);
    // Resting height is half the deck's thickness plus half the car's height: 0.25 + 0.3 = 0.55.
    // The car starts at 0.6 and settles by 0.05.
    EXPECT_NEAR(car.transform().position().y, 0.55f, 0.1f) << "still standing on the deck";
}

}  // namespace
}  // namespace highwire
