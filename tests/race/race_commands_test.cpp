/*
 * Drives the race's automation commands the way an outside client would, as JSON lines, and checks
 * both the JSON answer and what really changed in the engine. The control tests press and release
 * on-screen buttons through a two-sided control layout. The autopilot tests put a tagged car with
 * a vehicle controller into a bare engine and watch which driver components it gains or loses.
 * Answers come back at once, but changes to a car's components are checked after at least one
 * frame where a driver is taken away or swapped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/automation.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/naive_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/autopilot.h"
#include "race/race_commands.h"

namespace highwire {
namespace {

using nlohmann::json;

// The engine is declared before the automation, so it is built first and destroyed last; the
// commands registered here work on both. Send parses the answer and throws if it is not valid
// JSON, which fails the test by itself.
struct Commands {
    hw::Engine engine;
    hw::Automation automation;
    Commands() { RegisterRaceCommands(automation, engine); }
    json Send(const std::string& line) { return json::parse(automation.HandleLine(line)); }
};

// A layout with both sets of controls; the left one drives.
ControlLayout& Layout(hw::Engine& engine) {
    auto& root = engine.CreateObject("Controls");
    auto& layout = root.AddComponent<ControlLayout>();
    // All twelve slots get a button of their own. The children share the name "Control", so tests
    // reach a button through its slot and not by path.
    for (ControlSet* set : {&layout.leftSet, &layout.rightSet})
        for (auto* slot : {&set->gas, &set->brake, &set->left, &set->right, &set->handbrake, &set->nitro})
            *slot = &root.AddChild("Control").AddComponent<ControlButton>();
    // One frame runs before the layout is handed out, so a test does not start with components
    // that were only just added.
    engine.Frame();
    return layout;
}

TEST(RaceCommands, ControlPressesAndReleasesEachControlOfTheDrivingSet) {
    Commands c;
    ControlLayout& layout = Layout(c.engine);
    struct Case {
        const char* name;
        // A pointer to member picks the same slot in either set, which lets one loop body compare
        // the driving button with its counterpart on the other side.
        hw::Handle<ControlButton> ControlSet::*slot;
    };
    for (const Case& k : {Case{"gas", &ControlSet::gas}, Case{"brake", &ControlSet::brake},
                          Case{"left", &ControlSet::left}, Case{"right", &ControlSet::right},
                          Case{"handbrake", &ControlSet::handbrake}, Case{"nitro", &ControlSet::nitro}}) {
        ControlButton& button = *(layout.leftSet.*k.slot);
        ControlButton& other = *(layout.rightSet.*k.slot);
        int downs = 0, ups = 0;
        button.onDown.AddListener([&] { ++downs; });
        button.onUp.AddListener([&] { ++ups; });
        // The answer has to report the press, and onDown must have fired exactly once; a button
        // whose flag was merely set would leave downs at 0.
        json a = c.Send(std::string(R"({"cmd":"control","name":")") + k.name + R"(","pressed":true})");
        EXPECT_EQ(a["ok"], true) << a.dump();
        EXPECT_EQ(a["pressed"], true);
        EXPECT_TRUE(button.Pressed) << k.name;
        EXPECT_FALSE(other.Pressed) << k.name << ": the set that does not drive was pressed";
        EXPECT_EQ(downs, 1) << k.name;
        c.Send(std::string(R"({"cmd":"control","name":")") + k.name + R"(","pressed":false})");
        EXPECT_FALSE(button.Pressed) << k.name;
        EXPECT_EQ(ups, 1) << k.name;
    }
    // The side changes after twelve commands have already gone to the left set, so a handler that
    // remembered the first set it found would fail here.
    layout.RightSideControlBtn();
    c.Send(R"({"cmd":"control","name":"gas","pressed":true})");
    EXPECT_TRUE(layout.rightSet.gas->Pressed);
}

TEST(RaceCommands, AReleaseByTheProtocolLeavesAFingerOnTheSameControlHolding) {
    Commands c;
    ControlLayout& layout = Layout(c.engine);
    ControlButton& gas = *layout.leftSet.gas;
    // The finger goes down first with its own pointer id. The command's press and release then
    // have to count as a separate pointer, because clearing the whole button would drop a control
    // the player still holds.
    hw::PointerEvent finger;
    finger.pointerId = 1;
    gas.OnPointerDown(finger);
    c.Send(R"({"cmd":"control","name":"gas","pressed":true})");
    c.Send(R"({"cmd":"control","name":"gas","pressed":false})");
    EXPECT_TRUE(gas.Pressed);
}

TEST(RaceCommands, BadControlRequestsAreAnsweredWithAClearError) {
    Commands c;
    // No layout exists yet, so even a well-formed request has to come back as an error answer and
    // not as a crash.
    json a = c.Send(R"({"cmd":"control","name":"gas","pressed":true})");
    EXPECT_EQ(a["ok"], false);
    EXPECT_EQ(a["error"], "this scene has no driving controls");
    Layout(c.engine);
    a = c.Send(R"({"cmd":"control","name":"horn","pressed":true})");
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a["error"].get<std::string>().find("no race control named \"horn\""), std::string::npos);
    // With a layout present and a known name, the missing "pressed" field is the only thing left
    // to object to, and the message has to mention it.
    a = c.Send(R"({"cmd":"control","name":"gas"})");
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a["error"].get<std::string>().find("pressed"), std::string::npos);
}

TEST(RaceCommands, AutopilotTakesThePlayersCarAndGivesItBack) {
    Commands c;
    hw::PhysicsWorld::Of(c.engine);
    auto& car = c.engine.CreateObject("PlayerCar");
    car.SetTag("Player");
    car.AddComponent<VehicleController>();
    json a = c.Send(R"({"cmd":"autopilot","on":true})");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["on"], true);
    EXPECT_EQ(a["car"], car.Path());
    EXPECT_TRUE(car.GetComponent<Autopilot>());
    EXPECT_TRUE(car.GetComponent<AiDriver>());
    a = c.Send(R"({"cmd":"autopilot","on":false})");
    EXPECT_EQ(a["on"], false);
    EXPECT_TRUE(a["car"].is_null());
    // The answer reports the car as given back at once; the component is looked for only after a
    // frame, so its removal may wait until then.
    c.engine.Frame();
    EXPECT_FALSE(car.GetComponent<Autopilot>());
    // A string in place of a boolean is refused, not read as true.
    a = c.Send(R"({"cmd":"autopilot","on":"yes"})");
    EXPECT_EQ(a["ok"], false);
}

// The naive driver replaces the careful one on the same car, and the careful one comes back.
TEST(RaceCommands, AutopilotSwitchesBetweenTheCarefulAndTheNaiveDriver) {
    Commands c;
    hw::PhysicsWorld::Of(c.engine);
    auto& car = c.engine.CreateObject("PlayerCar");
    car.SetTag("Player");
    car.AddComponent<VehicleController>();
    AutopilotSwitch& pilot = AutopilotSwitch::Of(c.engine);
    pilot.SetOn(true);
    pilot.SetNaive(true);
    // The swap gets two frames, so the old driver may leave and the new one arrive in different
    // frames. Both are checked, because two drivers on one car would both steer it.
    c.engine.Frames(2);
    ASSERT_TRUE(car.GetComponent<Autopilot>());
    EXPECT_TRUE(car.GetComponent<Autopilot>()->naive);
    EXPECT_TRUE(car.GetComponent<NaiveDriver>());
    EXPECT_FALSE(car.GetComponent<AiDriver>());
    pilot.SetNaive(false);
    c.engine.Frames(2);
    ASSERT_TRUE(car.GetComponent<Autopilot>());
    EXPECT_FALSE(car.GetComponent<Autopilot>()->naive);
    EXPECT_FALSE(car.GetComponent<NaiveDriver>());
    EXPECT_TRUE(car.GetComponent<AiDriver>());
}

TEST(RaceCommands, AutopilotSwitchedOnBeforeThereIsACarTakesTheFirstOne) {
    Commands c;
    hw::PhysicsWorld::Of(c.engine);
    // Switching on without a car is a success with a null car, not an error: the request stays
    // pending, and one frame after a tagged car appears it has its Autopilot.
    json a = c.Send(R"({"cmd":"autopilot","on":true})");
    EXPECT_EQ(a["on"], true);
    EXPECT_TRUE(a["car"].is_null());
    auto& car = c.engine.CreateObject("PlayerCar");
    car.SetTag("Player");
    car.AddComponent<VehicleController>();
    c.engine.Frame();
    EXPECT_TRUE(car.GetComponent<Autopilot>());
}

}  // namespace
}  // namespace highwire
