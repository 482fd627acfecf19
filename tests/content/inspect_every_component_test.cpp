// Every component of the real scenes answers the inspect command, and the menu's controllers show
// the references the scene wired into them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation.h"
#include "engine/component.h"
#include "tests/content/gameplay_scene_fixture.h"

namespace highwire {
namespace {

using nlohmann::json;

// The engine's commands are registered on construction, against the engine of the base fixture, so
// a test only has to load a scene before it asks.
struct InspectEveryComponent : gameplay_test::GamePlayScene {
    hw::Automation automation;
    InspectEveryComponent() { hw::RegisterEngineCommands(automation, engine); }

    // The reply is written out as text and parsed again, so the checks see what survives
    // serialisation, and a reply that cannot be written as JSON fails here.
    json Inspect(const std::string& path, const std::string& type) {
        return json::parse(
            automation.Handle(json{{"cmd", "inspect"}, {"path", path}, {"component", type}}).dump());
    }

    // Inspects each component of every object, active or not; returns how many answered.
    int InspectAll(const std::string& scene) {
        struct Target {
            std::string path, type;
        };
        // Targets are copied out as strings first, so no inspect command runs while the object
        // walk is still under way. A request carries only path and type name, so two components of
        // one type on the same object produce the same request twice.
        std::vector<Target> targets;
        engine.VisitObjects([&](hw::GameObject& o) {
            for (auto& c : o.components()) targets.push_back({o.Path(), c->TypeName()});
        });
        int answered = 0;
        for (const auto& t : targets) {
            const json answer = Inspect(t.path, t.type);
            // EXPECT lets the walk go on after a refusal, so one run lists every component that
            // fails to answer.
            EXPECT_EQ(answer["ok"], true)
                << scene << ": " << t.type << " on " << t.path << ": " << answer.dump();
            if (answer["ok"] == true) {
                EXPECT_TRUE(answer["fields"].is_object()) << t.type;
                ++answered;
            }
        }
        return answered;
    }
};

TEST_F(InspectEveryComponent, OfTheMenuAndOfARaceInBothModes) {
    engine.LoadSceneNow("MainMenu");
    engine.Frame();
    // The lower bound keeps the test from passing on a scene that loaded nearly empty, where no
    // component could fail.
    EXPECT_GT(InspectAll("MainMenu"), 100);
    for (int mode : {0, 1}) {
        Start(mode, 3, 0);
        Seconds(12);  // past the fly-over and the count-down, the cars under way
        EXPECT_GT(InspectAll("GamePlay mode " + std::to_string(mode)), 100);
    }
}

TEST_F(InspectEveryComponent, TheMenuControllersShowTheObjectsTheSceneWiredIn) {
    engine.LoadSceneNow("MainMenu");
    engine.Frame();
    const json manager = Inspect("Menu_Manager", "Menu_Manager")["fields"];
    const json setting = Inspect("Canvas/SettingsPanel", "Setting")["fields"];
    struct Case {
        const json& fields;
        const char* field;
        const char* path;
    };
    // A reference reads as the path of the object it points to; clicksoundaudio therefore gives
    // Menu_Manager, the very object that was inspected.
    for (const Case& c : {Case{manager, "Buybtn", "Canvas/GaragePanel/Buybtn"},
                          Case{manager, "BuyConfirmationDialog", "Canvas/BuyConfirmationDialog"},
                          Case{manager, "coins", "Canvas/CoinBar/CoinsTxt"},
                          Case{manager, "LevelSelectionpanel", "Canvas/LevelSelectionpanel"},
                          Case{manager, "clicksoundaudio", "Menu_Manager"},
                          Case{manager, "postprocessing", "PostProcessing"}}) {
        // This must come before the lookup below, because operator[] on a const json has undefined
        // behaviour when the key is absent.
        ASSERT_TRUE(c.fields.contains(c.field)) << c.field << " missing from " << c.fields.dump();
        EXPECT_EQ(c.fields[c.field], c.path) << c.field;
    }
    EXPECT_EQ(manager["LevelBtn"].size(), 12u);
    EXPECT_EQ(manager["LevelBtnSingle"].size(), 12u);
    // The two lists are held to each other and not to a number, so a car can be added as long as
    // it gets both an object and a price.
    EXPECT_EQ(manager["StoreObject"].size(), manager["VehiclePrice"].size());
    for (const char* field :
         {"QualityLeft", "QualityRight", "ShadowOn", "ShadowLeft", "ShadowOff", "ShadowRight"}) {
        ASSERT_TRUE(setting.contains(field)) << field << " missing from " << setting.dump();
        EXPECT_TRUE(setting[field].is_string()) << field << ": " << setting[field].dump();
    }
}

}  // namespace
}  // namespace highwire
