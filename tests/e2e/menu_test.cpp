/*
 * Drives the real game without a window from the splash into the menu and checks object states,
 * saved preferences and the race a player ends up in. Each test builds its own Menu, which starts
 * a game with a fresh data folder, so coins and unlocks start clean. Requests are answered in
 * turn, and the tests confirm the scene is MainMenu before they look up objects by path.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"

namespace {

using nlohmann::json;

struct Menu {
    e2e::GameProcess game{{"--headless", "--seed", "3"}};

    // A failed answer is recorded and still returned, so the test runs on; an answer without "ok"
    // counts as failed.
    json Ok(const json& request) {
        json answer = game.Ask(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    void Click(const std::string& path) {
        Ok({{"cmd", "click"}, {"path", path}});
        Ok({{"cmd", "frames"}, {"n", 2}});
    }
    json State(const std::string& path) { return Ok({{"cmd", "state"}, {"path", path}}); }
    // The answer's "ok" is not checked here: without a "value" the conversion from null to int
    // throws, which fails the test.
    int Pref(const std::string& key) {
        return game.Ask({{"cmd", "pref"}, {"key", key}, {"type", "int"}})["value"];
    }
    // An empty path is left out of the request, so the component is then asked for by its name
    // alone.
    json Fields(const std::string& component, const std::string& path = "") {
        json request{{"cmd", "inspect"}, {"component", component}};
        if (!path.empty()) request["path"] = path;
        return Ok(request)["fields"];
    }
};

const std::string Levels = "Canvas/LevelSelectionpanel/";
const std::string RaceButtons = Levels + "RaceList/Levels/";
const std::string SoloButtons = Levels + "SoloList/LevelScroll/Viewport/Content/";

TEST(MenuEndToEnd, AFreshGameOpensTheMenuWithNoCoinsAndOnlyLevelOneOpen) {
    Menu m;
    m.Ok({{"cmd", "seconds"}, {"s", 4}});
    ASSERT_EQ(m.Ok({{"cmd", "scene"}})["scene"], "MainMenu");
    m.Ok({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(m.State("Canvas/CoinBar/CoinsTxt")["text"], "0");
    EXPECT_EQ(m.Pref("UnlockLevel"), 1);
    EXPECT_EQ(m.Pref("UnlockLevelSingle"), 1);
    // Level 1 must have its lock off and levels 2 to 12 on, in both lists.
    for (const auto& list : {RaceButtons, SoloButtons})
        for (int level = 1; level <= 12; ++level)
            EXPECT_EQ(m.State(list + std::to_string(level) + "/Lock")["activeSelf"], level != 1)
                << list << level;
}

TEST(MenuEndToEnd, TheBoughtCarAndTheMenuSettingsAreInForceInTheRace) {
    Menu m;
    m.Ok({{"cmd", "seconds"}, {"s", 4}});
    ASSERT_EQ(m.Ok({{"cmd", "scene"}})["scene"], "MainMenu");
    // The price comes from the running game, and the player gets exactly that many coins, so the
    // balance must be 0 after the purchase.
    const int price = m.Fields("Menu_Manager")["VehiclePrice"][1];
    m.Ok({{"cmd", "setpref"}, {"key", "coins"}, {"type", "int"}, {"value", price}});
    // The guided first race keeps the controls on the left; this player has done it.
    m.Ok({{"cmd", "setpref"}, {"key", "OneTimeTutorial"}, {"type", "int"}, {"value", 1}});
    m.Ok({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(m.State("Canvas/CoinBar/CoinsTxt")["text"], std::to_string(price));

    m.Click("Canvas/HomePanel/SettingBtn");
    m.Click("Canvas/SettingsPanel/ControlSide/FlipControl");
    m.Click("Canvas/SettingsPanel/Quality/QualityLeft");
    EXPECT_EQ(m.Pref("FlipControl"), 1);
    EXPECT_EQ(m.Pref("qualitySetting"), 0);
    m.Click("Canvas/SettingsPanel/CloseBtn");

    m.Click("Canvas/HomePanel/GarageBtn");
    m.Click("Canvas/GaragePanel/StoreRightbtn");
    m.Click("Canvas/GaragePanel/Buybtn");
    m.Click("Canvas/BuyConfirmationDialog/Box/YesBtn");
    EXPECT_EQ(m.Pref("coins"), 0);
    // The same car counts from one in this name but from zero in VehiclePrice and WeaponNo, hence
    // GunObj2 here and 1 there.
    EXPECT_EQ(m.Pref("GunObj2"), 1);
    EXPECT_EQ(m.State("Canvas/CoinBar/CoinsTxt")["text"], "0");
    const std::string carName = m.State("Canvas/GaragePanel/InfoPanels/GunObj2/CarName")["text"];
    // An empty name would let the later search for "PlayerCar " match whichever car was spawned.
    ASSERT_FALSE(carName.empty());
    m.Click("Canvas/GaragePanel/SelectBtn");
    EXPECT_EQ(m.Pref("WeaponNo"), 1);

    m.Click("Canvas/ModePanel/RaceBtn");
    EXPECT_EQ(m.Pref("Mode"), 1);
    m.Click(RaceButtons + "1");
    m.Click(Levels + "RaceList/Levelbtnnextbtn");
    EXPECT_EQ(m.Pref("LevelNo"), 1);
    m.Ok({{"cmd", "seconds"}, {"s", 1}});
    m.Click("Canvas/LoadingWindow/LoadButton");
    m.Ok({{"cmd", "frames"}, {"n", 5}});
    ASSERT_EQ(m.Ok({{"cmd", "scene"}})["scene"], "GamePlay");

    const json players = m.Ok({{"cmd", "find"}, {"tag", "Player"}})["paths"];
    ASSERT_FALSE(players.empty());
    const std::string car = players[0];
    EXPECT_NE(car.find("PlayerCar " + carName), std::string::npos) << car;
    const json ui = m.Fields("_UIManager");
    // The field holds the path of an object for the next request; the check stops the test with a
    // dump before a null is converted to a string.
    ASSERT_TRUE(ui["CamFar"].is_string()) << ui.dump();
    EXPECT_FLOAT_EQ(m.Fields("Camera", ui["CamFar"])["farClipPlane"].get<float>(), 500.0f);
    ASSERT_TRUE(ui["ControlslLR"].is_string()) << ui.dump();
    EXPECT_EQ(m.Fields("ControlLayout", ui["ControlslLR"])["leftSideActive"], false);
}

}  // namespace
