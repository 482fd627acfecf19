/*
 * Plays races in the real game and checks how they end: coins, finishing order, respawns, the time
 * limit and the revive offer. The Race constructor starts a game, stores the mode, level and car
 * as preferences and then loads GamePlay, so the choices are in place when the scene starts. The
 * tests then switch on the autopilot or hold controls, let game time pass in steps, and read
 * component fields to see what happened. Cars, checkpoints and dialogs are known by their object
 * paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"

namespace {

using nlohmann::json;

struct Point {
    double x, y, z;
};

// One race of the real game, with its content and physics, driven over the protocol.
class Race {
  public:
    /// `boot`: through the splash and the menu first, as a player starts, so that the services of the first
    /// scene (the ad scheduler) are up.
    Race(int mode, int level, std::vector<std::string> extra = {}, bool boot = false)
        : game_(Args(std::move(extra))) {
        // Without this the race is loaded straight from the scene the game starts in.
        if (boot) RunUntilScene("MainMenu");
        // A player who has seen the guided race, unless the level is the first solo level.
        Set("Onetime", 1);
        Set("UnlockLevel", 1);
        Set("UnlockLevelSingle", 1);
        Set("Mode", mode);
        // Both level preferences get the same number, so the level holds in solo mode (0) and in
        // race mode (1) alike.
        Set("LevelNo", level);
        Set("LevelNoSingle", level);
        Set("WeaponNo", 0);
        Set("OneTimeTutorial", level == 1 ? 0 : 1);
        Ok({{"cmd", "load"}, {"scene", "GamePlay"}});
        Frames(1);  // the race screen starts
    }

    void RunUntilScene(const std::string& name) {
        // At most 40 steps of 0.25 s, so ten seconds of game time. The ASSERT below leaves just
        // this function; the caller goes on after a failure.
        for (int i = 0; i < 40 && Ok({{"cmd", "scene"}})["scene"] != name; ++i) Seconds(0.25);
        ASSERT_EQ(Ok({{"cmd", "scene"}})["scene"], name);
    }

    json Ask(const json& r) { return game_.Ask(r); }
    json Ok(const json& r) {
        json a = game_.Ask(r);
        EXPECT_TRUE(a["ok"].get<bool>()) << r.dump() << " -> " << a.dump();
        return a;
    }
    void Set(const std::string& key, int value) { Ok({{"cmd", "setpref"}, {"key", key}, {"value", value}}); }
    int Pref(const std::string& key) { return Ok({{"cmd", "pref"}, {"key", key}})["value"].get<int>(); }
    void Seconds(double s) { Ok({{"cmd", "seconds"}, {"s", s}}); }
    void Frames(int n) { Ok({{"cmd", "frames"}, {"n", n}}); }
    json Fields(const std::string& component, const std::string& path = "") {
        json r = {{"cmd", "inspect"}, {"component", component}};
        if (!path.empty()) r["path"] = path;
        return Ok(r)["fields"];
    }
    json Ui() { return Fields("_UIManager"); }
    json Setup() { return Fields("_LevelHandler"); }
    // Uses Ask and not Ok because a path that finds nothing is an expected answer while polling:
    // it counts as inactive and fails no test.
    bool Active(const std::string& path) {
        json a = game_.Ask({{"cmd", "state"}, {"path", path}});
        return a["ok"].get<bool>() && a["active"].get<bool>();
    }
    Point Position(const std::string& path) {
        json a = Ok({{"cmd", "state"}, {"path", path}});
        return {a["position"][0].get<double>(), a["position"][1].get<double>(),
                a["position"][2].get<double>()};
    }
    void Autopilot(bool on) { Ok({{"cmd", "autopilot"}, {"on", on}}); }
    void Control(const std::string& name, bool pressed) {
        Ok({{"cmd", "control"}, {"name", name}, {"pressed", pressed}});
    }
    /// Runs in steps of `step` seconds until `done` or `limit` seconds have passed; false on the limit.
    template <class Pred>
    bool RunUntil(Pred done, double limit, double step = 0.5) {
        // The condition is tested before each step, so one that already holds costs no game time.
        for (double t = 0; t < limit; t += step) {
            if (done()) return true;
            Seconds(step);
        }
        // One more look, so that a condition met during the last step still counts.
        return done();
    }

  private:
    // Static because it runs while game_ is still being constructed. The extra arguments follow
    // the fixed ones, and the seed is the same for each race.
    static std::vector<std::string> Args(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--seed", "11"};
        for (auto& e : extra) args.push_back(std::move(e));
        return args;
    }
    e2e::GameProcess game_;
};

double Distance(const Point& a, const Point& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The level coins of a finished run by its stars: all of them at 40 % of the time left, 65 % of them
// at 30 %, 35 % below.
int LevelCoins(int level, int secondsLeft, int limit, int* stars) {
    // Integer arithmetic rounds down. With level 1 and a limit of 85 s, c is 500 and the bounds
    // are 34 and 25: 34 s left gives 3 stars and 500 coins, 33 s gives 2 stars and 325, 24 s gives
    // 1 star and 175. The comma stores the stars first and then returns the coins, so `stars` must
    // not be null.
    const int c = level * 500;
    if (secondsLeft >= limit * 40 / 100) return *stars = 3, c;
    if (secondsLeft >= limit * 30 / 100) return *stars = 2, c * 65 / 100;
    return *stars = 1, c * 35 / 100;
}

TEST(RaceE2E, SoloLevelOneWithTheAutopilotFinishesAndPaysTheFormulaForTheTimeLeft) {
    Race race(0, 1);
    const int before = race.Pref("coins");
    race.Autopilot(true);
    // 120 s is more than the level's 85 s, so a run that misses the time limit also ends within
    // the wait and fails here.
    ASSERT_TRUE(race.RunUntil([&] { return race.Active("Canvas/MissionClearDialog"); }, 120.0));
    json ui = race.Ui();
    // The guided prompts were answered along the way, and slow motion is over.
    EXPECT_TRUE(ui["Gascheck"].get<bool>());
    EXPECT_TRUE(ui["NosBtnCheck"].get<bool>());
    EXPECT_TRUE(ui["slidercheck"].get<bool>());
    EXPECT_EQ(race.Ok({{"cmd", "timescale"}})["timescale"], 1.0);
    EXPECT_FALSE(ui["levelfailedcheck"].get<bool>());

    const int left = ui["tmreward"].get<int>();
    const int limit = ui["leveltime"].get<int>();
    const int gifts = ui["CoinsGetWithchest"].get<int>();
    EXPECT_EQ(limit, 85);
    EXPECT_GT(left, 0);
    EXPECT_EQ(gifts % 30, 0);
    EXPECT_GE(gifts, 30) << "the autopilot picks up the gifts on its line";
    int stars = 0;
    // Each second left is worth one coin on top. With 40 s left and 60 coins from gifts the sum is
    // 500 + 60 + 40 = 600.
    const int expected = LevelCoins(1, left, limit, &stars) + gifts + left;
    EXPECT_EQ(ui["CoinsCalculation"].get<int>(), expected);
    EXPECT_EQ(race.Pref("coins"), before + expected);
    // Time for the stars to be counted, and for a second payment to show if there were one.
    race.Seconds(4.0);
    EXPECT_EQ(race.Fields("starFxController")["ea"].get<int>(), stars);
    EXPECT_EQ(race.Pref("coins"), before + expected) << "paid once";
    EXPECT_EQ(race.Pref("UnlockLevelSingle") >= 2, true);
}

TEST(RaceE2E, RaceModeLevelTwoEndsWithAPodiumInTheOrderTheCarsCrossedTheLine) {
    Race race(1, 2);
    json setup = race.Setup();
    const std::string left = setup["LeftSideOponet"], right = setup["RightSideOponent"];
    const std::string player = setup["SpawnCar"];
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // Maps each car's path to its number in the podium's "Cars" list. The player's is 0 because
    // the constructor stored WeaponNo 0.
    std::map<std::string, int> carNumber = {{player, 0},
                                            {left, setup["LeftSideOponetIndex"].get<int>()},
                                            {right, setup["RightSideOponentIndex"].get<int>()}};
    // The opponents get a head start of some ten seconds after GO, so that all three cross the line
    // before the podium is set (it is set 2.7 s after the player's car crosses).
    race.Seconds(20.0);
    race.Autopilot(true);
    std::vector<std::string> order;
    // A car that cannot be inspected counts as not across yet, so Ask is used and the polling goes
    // on.
    auto crossed = [&](const std::string& path, const char* component) {
        json a = race.Ask({{"cmd", "inspect"}, {"component", component}, {"path", path}});
        return a["ok"].get<bool>() && a["fields"]["ClearCheck"].get<bool>();
    };
    // Looks every three frames, for 12000 frames at most. Cars first seen across in the same look
    // are listed left, right, player, so a longer step would blur a close finish.
    for (int step = 0; step < 200 * 20 && order.size() < 3; ++step) {
        for (const auto& [path, component] :
             {std::pair{left, "_Oponents"}, std::pair{right, "_Oponents"}, std::pair{player, "_Player"}})
            if (std::find(order.begin(), order.end(), path) == order.end() && crossed(path, component))
                order.push_back(path);
        race.Frames(3);
    }
    ASSERT_EQ(order.size(), 3u) << "not every car crossed the line";
    std::string crossing;
    for (auto& o : order) crossing += o + "; ";
    ASSERT_TRUE(race.RunUntil([&] { return race.Active("Canvas/MissionClearDialog"); }, 20.0));

    json ui = race.Ui();
    // Places count from one. If the order is right, player, left, the player is 2nd, the left car
    // 3rd and the right car 1st.
    const int place = static_cast<int>(std::find(order.begin(), order.end(), player) - order.begin()) + 1;
    EXPECT_EQ(ui["PlayerPosint"].get<int>(), place) << crossing;
    EXPECT_EQ(ui["leftsidecarPosiIndex"].get<int>(),
              static_cast<int>(std::find(order.begin(), order.end(), left) - order.begin()) + 1);
    EXPECT_EQ(ui["RightsidecarPosiIndex"].get<int>(),
              static_cast<int>(std::find(order.begin(), order.end(), right) - order.begin()) + 1);
    // CarPosition is read from index 1, while `order` starts at 0, hence k - 1. If the winner has
    // number 4, the first podium must show index 4 and the model at Cars[4] must be active.
    for (int k = 1; k <= 3; ++k) {
        const std::string podium = ui["CarPosition"][k];
        json shown = race.Fields("CarPositions", podium);
        EXPECT_EQ(shown["index"].get<int>(), carNumber[order[k - 1]])
            << "place " << k << " shows the wrong car";
        const std::string model = shown["Cars"][carNumber[order[k - 1]]];
        EXPECT_TRUE(race.Active(model)) << "place " << k << " has no car model on it";
    }
}

TEST(RaceE2E, ACarDrivenOffTheCourseRespawnsAtTheLastCheckpointPassed) {
    Race race(0, 3);
    race.Autopilot(true);
    ASSERT_TRUE(race.RunUntil(
        [&] {
            // The type is checked first because get<std::string>() throws on null, which would end
            // the test instead of polling on.
            json cp = race.Setup()["PlayerLastCheckpoint"];
            return cp.is_string() && cp.get<std::string>().ends_with("Checkpoint 2");
        },
        90.0, 0.25));
    const std::string checkpoint = race.Setup()["PlayerLastCheckpoint"];
    const std::string oldCar = race.Setup()["SpawnCar"];
    // The autopilot goes off first so that it does not steer against the held controls.
    race.Autopilot(false);
    race.Control("gas", true);
    race.Control("right", true);
    ASSERT_TRUE(race.RunUntil([&] { return race.Setup()["Givelifecheck"].get<bool>(); }, 20.0, 0.1));
    // A control stays pressed until it is released. Both are let go before the wait, or the new
    // car would drive away from the checkpoint it is measured against.
    race.Control("right", false);
    race.Control("gas", false);
    race.Seconds(0.7);
    // Read again, since the respawned car may be another object than the one that left the course.
    const std::string newCar = race.Setup()["SpawnCar"];
    ASSERT_FALSE(newCar.empty());
    EXPECT_LT(Distance(race.Position(newCar), race.Position(checkpoint)), 1.5)
        << newCar << " is not at " << checkpoint;
    json ui = race.Ui();
    EXPECT_EQ(ui["lifecheck"].get<int>(), 1);
    EXPECT_FALSE(race.Active("Canvas/GameOverDialog"));
    (void)oldCar;
}

TEST(RaceE2E, SavedLevelsAtTheEndsOfIntPlayTheNearestLevelAndTheMenuStillOpens) {
    struct Case {
        int mode, saved, played;
    };
    // Both modes with the smallest and the largest int: the first must play level 1, the last
    // level 12. Each case starts a game of its own.
    for (const Case& c :
         {Case{0, INT_MIN, 1}, Case{0, INT_MAX, 12}, Case{1, INT_MIN, 1}, Case{1, INT_MAX, 12}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.saved));
        Race race(c.mode, c.saved);
        race.Seconds(2);
        EXPECT_EQ(race.Setup()["PlayedLevel"], c.played);
        // The unlock preferences go to the same extreme after the race has been checked, so what
        // follows tests the menu's handling of them.
        race.Set("UnlockLevel", c.saved);
        race.Set("UnlockLevelSingle", c.saved);
        race.Ok({{"cmd", "load"}, {"scene", "MainMenu"}});
        race.Seconds(2);
        EXPECT_EQ(race.Ok({{"cmd", "scene"}})["scene"], "MainMenu");
    }
}

TEST(RaceE2E, ARunLeftIdleFailsAtTheTimeLimitAndPaysNothing) {
    Race race(0, 2);
    const int before = race.Pref("coins");
    const int limit = race.Ui()["leveltime"].get<int>();
    // Stops one second short of the limit, where the run must still be open. The dialog then has
    // about three seconds to appear.
    race.Seconds(limit - 1.0);
    EXPECT_FALSE(race.Active("Canvas/GameOverDialog")) << "failed before the clock ran out";
    ASSERT_TRUE(race.RunUntil([&] { return race.Active("Canvas/GameOverDialog"); }, 3.0, 0.1));
    json ui = race.Ui();
    EXPECT_TRUE(ui["levelfailedcheck"].get<bool>());
    EXPECT_EQ(ui["tmreward1"].get<int>(), 0);
    // A late payment or a late success screen would show within these six seconds.
    race.Seconds(6.0);
    EXPECT_EQ(race.Pref("coins"), before);
    EXPECT_FALSE(race.Active("Canvas/MissionClearDialog"));
}

TEST(RaceE2E, OnAPhoneWithAReadyNetworkTheReviveVideoBringsTheCarBack) {
    Race race(0, 3, {"--device", "android"}, /*boot=*/true);
    race.Ok({{"cmd", "network"}, {"reachable", true}});
    // The state of the four ad networks is set by request, so the offer does not depend on a real
    // ad service.
    for (int n = 0; n < 4; ++n)
        race.Ok({{"cmd", "adnet"}, {"network", n}, {"ready", "ready"}, {"loading", 0}});
    race.Autopilot(true);
    ASSERT_TRUE(race.RunUntil(
        [&] { return race.Setup()["PlayerLastCheckpoint"].get<std::string>().ends_with("Checkpoint 1"); },
        90.0, 0.25));
    const std::string checkpoint = race.Setup()["PlayerLastCheckpoint"];
    // Off the side twice: the free respawn, then the revive offer.
    for (int fall = 0; fall < 2; ++fall) {
        race.Autopilot(false);
        race.Control("gas", true);
        race.Control("right", true);
        // The two falls end differently: the first with the respawn flag, the second with the
        // dialog. The result is kept so that the controls are released before it is judged.
        const bool offered = race.RunUntil(
            [&] {
                return fall == 0 ? race.Setup()["Givelifecheck"].get<bool>()
                                 : race.Active("Canvas/ReviveDialog");
            },
            20.0, 0.1);
        race.Control("right", false);
        race.Control("gas", false);
        ASSERT_TRUE(offered) << "fall " << fall;
        race.Seconds(0.7);
    }
    ASSERT_TRUE(race.Active("Canvas/ReviveDialog"));
    race.Ok({{"cmd", "click"}, {"path", "Canvas/ReviveDialog/Panel/WatchBtn"}});
    race.Frames(2);
    // Ends the video as watched to the end; the revive is then awaited through ReviveCheck.
    race.Ok({{"cmd", "ad"}, {"action", "finish"}});
    ASSERT_TRUE(race.RunUntil([&] { return race.Ui()["ReviveCheck"].get<bool>(); }, 5.0, 0.1));
    race.Seconds(0.5);
    json ui = race.Ui();
    EXPECT_FALSE(race.Active("Canvas/ReviveDialog"));
    EXPECT_FALSE(race.Active("Canvas/GameOverDialog"));
    // Asked for after the revive, so the position belongs to the car now in play, which must stand
    // within 1.5 units of the checkpoint noted before the falls.
    const std::string car = race.Setup()["SpawnCar"];
    ASSERT_FALSE(car.empty());
    EXPECT_TRUE(race.Active(car));
    EXPECT_LT(Distance(race.Position(car), race.Position(checkpoint)), 1.5);
    // The failed screen the offer would have led to stays away.
    race.Seconds(6.0);
    EXPECT_FALSE(race.Active("Canvas/GameOverDialog"));
}

}  // namespace
