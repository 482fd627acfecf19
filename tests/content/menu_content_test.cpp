// The menu's content as a player reads it: mission statements that match their levels, the garage's
// price and buy button, and the failed screen's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "content/content_files.h"
#include "engine/pref_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gameplay_scene_fixture.h"
#include "menu/menu_manager.h"
#include "platform/toast/toast.h"
#include "race/failed_reason.h"

namespace {

using gameplay_test::GamePlayScene;

// Gathers the string value of each "type" key at any depth by recursing through objects and
// arrays; plain values end the recursion. For example {"type": "a", "parts": [{"type": "b"}]}
// yields a and b, and repeats collapse in the set.
void TypesIn(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("type"); it != j.end() && it->is_string()) out.insert(it->get<std::string>());
        for (const auto& [key, value] : j.items()) TypesIn(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) TypesIn(value, out);
    }
}

TEST_F(GamePlayScene, EachMissionStatementNamesTheHazardsOfItsLevelAndNoOthers) {
    auto& files = highwire::ContentFiles::Of(engine);
    const auto& missions = files.Json("missions.json")["missions"];
    ASSERT_EQ(missions.size(), 12u);
    for (int level = 1; level <= 12; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "levels/level_%02d.json", level);
        std::set<std::string> types;
        TypesIn(files.Json(name), types);
        // With no types found, a statement that names no hazard would match by accident, so an
        // empty set stops the test.
        ASSERT_FALSE(types.empty()) << name;
        // The list counts from 0 and the levels from 1, so level 1 takes entry 0 and the file
        // level_01.json.
        std::string text = missions[static_cast<size_t>(level - 1)].get<std::string>();
        // The parameter is unsigned char because tolower is undefined for negative values, which a
        // plain char can hold for non-ASCII text.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Comparing the two truths catches both errors: a hazard named but absent, and one present
        // but not named. The search is by substring, so "hammers" counts as hammer, but so would
        // "pressure" as press.
        for (const char* hazard : {"hammer", "press", "platform", "barrier"})
            EXPECT_EQ(text.find(hazard) != std::string::npos, types.count(hazard) == 1)
                << "level " << level << " and " << hazard << ": \"" << text << "\"";
    }
}

struct GarageScreen : GamePlayScene {
    // Reaches the garage through its button, as a player does, with a frame after the load and
    // another after the press before anything is read.
    highwire::Menu_Manager& Open() {
        engine.LoadSceneNow("MainMenu");
        engine.Frame();
        Find("Canvas/HomePanel/GarageBtn")->GetComponent<hw::Button>()->Press();
        engine.Frame();
        return *highwire::Menu_Manager::instance();
    }
    // One press moves one car to the right, so a single call after Open shows car 1, whose price
    // the tests read at index 1.
    void Next() {
        Find("Canvas/GaragePanel/StoreRightbtn")->GetComponent<hw::Button>()->Press();
        engine.Frame();
    }
};

TEST_F(GarageScreen, AnOwnedCarShowsNoPriceAndACarForSaleShowsItsPrice) {
    auto& m = Open();
    EXPECT_FALSE(m.PriceTxt->gameObject().activeInHierarchy()) << "car 0 is owned";
    Next();
    EXPECT_TRUE(m.PriceTxt->gameObject().activeInHierarchy());
    EXPECT_EQ(m.PriceTxt->text, std::to_string(m.VehiclePrice[1]));
}

TEST_F(GarageScreen, BuyingWithoutEnoughCoinsSaysSoAndOpensNoDialog) {
    // Set before the menu loads, so the garage opens with this balance. The test relies on car 1
    // costing more than 10.
    prefs().SetInt(highwire::keys::Coins, 10);
    auto& m = Open();
    Next();
    Find("Canvas/GaragePanel/Buybtn")->GetComponent<hw::Button>()->Press();
    // No frame runs between the press and these checks, so the refusal has to happen within the
    // press itself.
    EXPECT_FALSE(m.BuyConfirmationDialog->activeSelf());
    EXPECT_EQ(highwire::Toast::Of(engine).lastMessage(), highwire::Menu_Manager::NotEnoughCoins);
    EXPECT_EQ(prefs().GetInt(highwire::keys::Coins), 10);
}

TEST_F(GamePlayScene, TheFailedScreenSaysWhyTheRunFailed) {
    struct Case {
        const char* name;
        bool timeUp;
        const char* reason;
    };
    for (const Case& c : {Case{"a fall", false, highwire::FailedReason::FellOff},
                          Case{"the clock", true, highwire::FailedReason::TimeUp}}) {
        Start(0, 3, 0);
        Seconds(11);
        if (c.timeUp) {
            // Leaves a hundredth of a second on the clock, and the 0.2 s that follow carry the
            // race past its end.
            ui().time = 0.01f;
            Seconds(0.2);
        } else {
            // Off the course: the fall zone, with both lives already spent.
            setup().Givelifecheck = true;
            ui().ReviveCheck = true;
            ui().GameOverFuction();
        }
        ASSERT_TRUE(ui().GameOverDialog->activeInHierarchy()) << c.name;
        EXPECT_EQ(Find("Canvas/GameOverDialog/Panel/Reason")->GetComponent<hw::Text>()->text, c.reason)
            << c.name;
        // Clock and Car are exclusive: each case expects one shown and the other hidden, so a
        // picture left on from the wrong reason fails.
        EXPECT_EQ(Find("Canvas/GameOverDialog/Panel/Clock")->activeSelf(), c.timeUp) << c.name;
        EXPECT_EQ(Find("Canvas/GameOverDialog/Panel/Car")->activeSelf(), !c.timeUp) << c.name;
    }
}

}  // namespace
