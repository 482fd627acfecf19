/*
 * Checks how nitro is spent, refilled and shown, mostly by calling UpdateNitro directly with a
 * fixed step so that the amounts can be worked out by hand. Burning needs both inputs at 0.8 or
 * more and a store above 5, and refilling waits for 3 seconds without a burn. The last test lets
 * the engine run the same rule in its own fixed steps, where disabled control, a stopped engine
 * and a pause also count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"

namespace highwire {
namespace {

// At 20 per second one step spends 0.4, the unit behind the expected values below.
constexpr float kStep = 0.02f;

struct NitroCase {
    const char* name;
    float start;     // Nitro before
    float nitro;     // nitro input
    float gas;       // gas input
    int steps;       // held this many 0.02 s steps
    float expected;  // Nitro after
    bool burning;    // still burning at the end
};

class NitroRule : public ::testing::TestWithParam<NitroCase> {};

TEST_P(NitroRule, SpendsOnlyWithNitroAndGasAboveTheThreshold) {
    const NitroCase c = GetParam();
    hw::Engine engine;
    auto& car = engine.CreateObject("Car").AddComponent<VehicleController>();
    car.Nitro = c.start;
    VehicleInput in;
    in.nitro = c.nitro;
    in.throttle = c.gas;
    bool burning = false;
    // The result of the last call is kept, so it tells whether nitro still burns at the end. From
    // 100, 238 burning steps spend 95.2 and leave 4.8, which is below 5, so the remaining 62 of
    // the 300 steps burn nothing. Those last 1.24 seconds are also too short for a refill.
    for (int i = 0; i < c.steps; ++i) burning = car.UpdateNitro(in, kStep);
    EXPECT_NEAR(car.Nitro, c.expected, 1e-3f) << c.name;
    EXPECT_EQ(burning, c.burning) << c.name;
    EXPECT_EQ(car.NitroActive(), c.burning) << c.name;
}

// 20 per second is spent; nothing is refilled within 3 s of the last burn (or of the car's start).
INSTANTIATE_TEST_SUITE_P(
    Table, NitroRule,
    ::testing::Values(NitroCase{"full burn for a second", 100, 1, 1, 50, 80, true},
                      NitroCase{"both inputs exactly 0.8", 100, 0.8f, 0.8f, 50, 80, true},
                      NitroCase{"gas just below 0.8", 100, 1, 0.79f, 50, 100, false},
                      NitroCase{"nitro just below 0.8", 100, 0.79f, 1, 50, 100, false},
                      NitroCase{"no gas at all", 60, 1, 0, 50, 60, false},
                      NitroCase{"at exactly 5 it does not start", 5, 1, 1, 10, 5, false},
                      NitroCase{"burns from 5.2 down to under 5 and stops", 5.2f, 1, 1, 10, 4.8f, false},
                      NitroCase{"a long burn empties to the threshold", 100, 1, 1, 300, 4.8f, false}));

TEST(NitroRefill, WaitsThreeSecondsThenRefillsAtTwoThirdsOfTheSpendingRateUpTo100) {
    hw::Engine engine;
    auto& car = engine.CreateObject("Car").AddComponent<VehicleController>();
    VehicleInput burn;
    burn.nitro = 1;
    burn.throttle = 1;
    for (int i = 0; i < 150; ++i) car.UpdateNitro(burn, kStep);  // 3 s: 100 -> 40
    ASSERT_NEAR(car.Nitro, 40.0f, 1e-3f);
    VehicleInput idle;
    idle.throttle = 1;  // gas alone is not use
    // 149 steps are 2.98 seconds, one step short of the delay.
    for (int i = 0; i < 149; ++i) car.UpdateNitro(idle, kStep);
    EXPECT_NEAR(car.Nitro, 40.0f, 1e-3f) << "still within the 3 s delay";
    car.UpdateNitro(idle, kStep);  // 3.00 s after the last burn
    // Two thirds of 20 is 13.33 per second, so the first refill step adds about 0.267.
    EXPECT_NEAR(car.Nitro, 40.0f + 20.0f * 2 / 3 * kStep, 1e-3f);
    for (int i = 0; i < 50; ++i) car.UpdateNitro(idle, kStep);
    // The 50 steps here and the one before make 51 refill steps, about 13.6 in total.
    EXPECT_NEAR(car.Nitro, 40.0f + 20.0f * 2 / 3 * kStep * 51, 1e-2f);
    // About 46.4 is still to be filled, which takes some 174 steps, so the rest of the 1000 prove
    // that the store stops at 100.
    for (int i = 0; i < 1000; ++i) car.UpdateNitro(idle, kStep);
    EXPECT_FLOAT_EQ(car.Nitro, 100.0f);
}

TEST(NitroRefill, UsingNitroAgainRestartsTheDelay) {
    hw::Engine engine;
    auto& car = engine.CreateObject("Car").AddComponent<VehicleController>();
    car.Nitro = 50;
    VehicleInput burn;
    burn.nitro = 1;
    burn.throttle = 1;
    VehicleInput idle;
    // Two idle seconds are within the delay, so the store is still 50 when the burn starts.
    for (int i = 0; i < 100; ++i) car.UpdateNitro(idle, kStep);  // 2 s idle
    car.UpdateNitro(burn, kStep);
    const float after = car.Nitro;
    // Without a restart the 2 seconds from before the burn would count as well, and the refill
    // would begin after about one more second.
    for (int i = 0; i < 149; ++i) car.UpdateNitro(idle, kStep);
    EXPECT_FLOAT_EQ(car.Nitro, after);
}

TEST(NitroEffect, SwitchesOnWhenNitroStartsAndOffWhenItStops) {
    hw::Engine engine;
    auto& car = engine.CreateObject("Car").AddComponent<VehicleController>();
    auto& effect = engine.CreateObject("SpeedParticles");
    effect.SetActive(false);
    car.speedEffect = &effect;
    std::vector<bool> calls;
    car.onNitroChanged = [&](bool on) { calls.push_back(on); };
    // Starting at 6 leaves room for exactly three burning steps before the store drops below 5.
    car.Nitro = 6;
    VehicleInput burn;
    burn.nitro = 1;
    burn.throttle = 1;
    car.UpdateNitro(burn, kStep);
    EXPECT_TRUE(effect.activeSelf());
    car.UpdateNitro(burn, kStep);
    car.UpdateNitro(burn, kStep);  // 6 -> 5.6 -> 5.2 -> 4.8
    car.UpdateNitro(burn, kStep);  // below 5: stops
    EXPECT_FALSE(effect.activeSelf());
    // Four updates give just two calls, since the callback reports changes and not each step.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    car.Nitro = 50;
    car.UpdateNitro(burn, kStep);
    // Stopping the engine must end the burn by itself, with no further update to notice it.
    car.StopEngine();
    EXPECT_FALSE(effect.activeSelf());
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

TEST(NitroRule, RunsInFixedStepsAndIgnoresInputWhileControlIsOffOrTheEngineStopped) {
    hw::Engine engine;
    auto& car = engine.CreateObject("Car").AddComponent<VehicleController>();
    car.input.nitro = 1;
    car.input.throttle = 1;
    engine.Frames(60);  // 1 s: 50 fixed steps
    // The tolerance of 0.5 leaves room for one fixed step more or less, which is worth 0.4.
    EXPECT_NEAR(car.Nitro, 80.0f, 0.5f);
    car.ControlEnabled = false;
    // One second here and one after the engine stops stay within the 3 second delay, so an
    // unchanged store shows that nothing was spent.
    engine.Frames(60);
    EXPECT_NEAR(car.Nitro, 80.0f, 0.5f);
    car.ControlEnabled = true;
    car.StopEngine();
    // The inputs are written again after StopEngine, so the check holds even if stopping clears
    // them.
    car.input.nitro = 1;
    car.input.throttle = 1;
    engine.Frames(60);
    EXPECT_NEAR(car.Nitro, 80.0f, 0.5f);
    engine.time.timeScale = 0;
    // 600 frames would be 10 seconds at normal speed, well past the refill delay.
    engine.Frames(600);
    EXPECT_NEAR(car.Nitro, 80.0f, 0.5f);  // paused: no refill either
}

}  // namespace
}  // namespace highwire
