/*
 * Checks how component fields become JSON, first by calling an Inspector directly and then through
 * the inspect command. In the second test a line of JSON goes to Automation, which finds the
 * object by its path and answers with the fields of the named component.
 */
#include "engine/inspector.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.h"
#include "engine/automation.h"
#include "engine/engine.h"

namespace hw {
namespace {

using nlohmann::json;

TEST(Inspector, AJsonFieldIsShownAsItIsNotReadAsAString) {
    Inspector in;
    in("parameters", json{{"Speed", 2.5}, {"Open", true}});
    in("list", json::array({1, 2}));
    in("name", std::string("Idle"));
    in("label", "text");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(in.fields["parameters"], (json{{"Speed", 2.5}, {"Open", true}}));
    EXPECT_EQ(in.fields["list"], json::array({1, 2}));
    EXPECT_EQ(in.fields["name"], "Idle");
    EXPECT_EQ(in.fields["label"], "text");
}

TEST(Inspector, TheInspectCommandShowsAnAnimatorWithItsParametersAndStates) {
    Engine engine;
    Automation automation;
    RegisterEngineCommands(automation, engine);
    auto& object = engine.CreateObject("Door");
    auto& animator = object.AddComponent<Animator>();
    AnimationClip open;
    open.keys = {{0, {0, 0, 0}}, {1, {0, 2, 0}}};
    // Closed has an empty clip and one transition to Opening, while Opening has two keys and no
    // way out. The difference lets the checks below tell the two states apart.
    animator.states = {{"Closed", {}, {{AnimatorTransition::When::Trigger, "Open", 0, "Opening"}}},
                       {"Opening", open, {}}};
    animator.SetFloat("Speed", 2.5f);
    animator.SetBool("Locked", false);
    engine.Frame();

    const json answer =
        json::parse(automation.HandleLine(R"({"cmd":"inspect","path":"Door","component":"Animator"})"));
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    const json& fields = answer["fields"];
    // 2.5 is exact in both float and double, so the stored float can be compared without a
    // tolerance.
    EXPECT_EQ(fields["parameters"]["Speed"], 2.5);
    EXPECT_EQ(fields["parameters"]["Locked"], false);
    EXPECT_EQ(fields["currentState"], "Closed");
    ASSERT_EQ(fields["states"].size(), 2u) << fields.dump();
    EXPECT_EQ(fields["states"][1]["name"], "Opening");
    // The answer is a summary: keys appear as their count and transitions as the names of their
    // target states.
    EXPECT_EQ(fields["states"][1]["keys"], 2);
    EXPECT_EQ(fields["states"][0]["transitions"], json::array({"Opening"}));
}

}  // namespace
}  // namespace hw
