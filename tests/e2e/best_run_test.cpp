/*
 * Checks what the best-run feature keeps between runs by starting several game processes, one
 * after another, on the same scratch data folder. One run records a time and a ghost, a later and
 * slower run is measured against them, and then the ghost file is altered to see that it is
 * refused. A second test does the same for the settings toggles. Processes are separated by scope:
 * a Game ends with its block, so the next one has to load its state from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"
#include "tests/scratch_folder.h"

namespace {

using nlohmann::json;

// The real game on a data folder that outlives each process, as a player's phone keeps it.
class Game {
  public:
    // The fixed seed keeps random choices the same from process to process, so a difference
    // between two runs comes from the saved data or from the requests sent.
    explicit Game(const testpaths::ScratchFolder& data)
        : game_({"--headless", "--seed", "7", "--data-dir", data.string()}) {}

    json Ok(const json& r) { return game_.Ok(r); }
    void Seconds(double s) { Ok({{"cmd", "seconds"}, {"s", s}}); }
    void Set(const std::string& key, int value) { Ok({{"cmd", "setpref"}, {"key", key}, {"value", value}}); }
    json Pref(const std::string& key, const char* type) {
        return Ok({{"cmd", "pref"}, {"key", key}, {"type", type}})["value"];
    }
    json State(const std::string& path) { return Ok({{"cmd", "state"}, {"path", path}}); }
    bool Active(const std::string& path) { return State(path)["active"].get<bool>(); }
    json Fields(const std::string& component) {
        return Ok({{"cmd", "inspect"}, {"component", component}})["fields"];
    }
    // Writes unlocks, mode and level as preferences first and then loads the scene that uses them.
    // The level goes under both level keys, so the same call works for mode 0 and mode 1. The
    // final frame lets the loaded scene run once before a test inspects it.
    void Race(int mode, int level) {
        Set("Onetime", 1);
        Set("UnlockLevel", 1);
        Set("UnlockLevelSingle", 1);
        Set("Mode", mode);
        Set("LevelNo", level);
        Set("LevelNoSingle", level);
        Set("OneTimeTutorial", 1);
        Ok({{"cmd", "load"}, {"scene", "GamePlay"}});
        Ok({{"cmd", "frames"}, {"n", 1}});
    }
    // Checks the condition before each step and once more after the last, so a condition met by
    // the final step still counts. With limit 10 and step 0.25 that is at most 40 steps and 41
    // checks. The limit is game time requested through Seconds, not wall-clock time.
    template <class Pred>
    bool RunUntil(Pred done, double limit, double step = 0.25) {
        for (double t = 0; t < limit; t += step) {
            if (done()) return true;
            Seconds(step);
        }
        return done();
    }
    /// Runs until the results have opened and been taken.
    bool ToResults() {
        const bool open = RunUntil([&] { return Active("Canvas/MissionClearDialog"); }, 120.0);
        // Two more frames let the opened dialog fill in its values before a test reads them.
        Ok({{"cmd", "frames"}, {"n", 2}});
        return open;
    }

  private:
    e2e::GameProcess game_;
};

const std::string Times = "Canvas/MissionClearDialog/Panel/BestRunTimes/";

TEST(BestRunE2E, BestTimeSplitsAndGhostCarryOverToTheNextRunAndADamagedGhostIsIgnored) {
    testpaths::ScratchFolder data("bestrun-e2e");
    const auto ghost = data / "ghosts" / "solo_3.ghost";
    // Lives outside the blocks because the second process compares its displayed best time with
    // the one the first process showed.
    std::string firstTime;
    {
        Game game(data);
        game.Race(0, 3);
        EXPECT_TRUE(game.Fields("GhostCar")["model"].is_null()) << "no best run yet";
        game.Ok({{"cmd", "autopilot"}, {"on", true}});
        ASSERT_TRUE(game.ToResults());
        EXPECT_TRUE(game.Active(Times + "NewBest"));
        firstTime = game.State(Times + "RunTime/Value")["text"].get<std::string>();
        // On a first run the run is itself the best, so both rows have to show the same text.
        EXPECT_EQ(game.State(Times + "BestTime/Value")["text"], firstTime);
        const json tracker = game.Fields("BestRunTracker");
        EXPECT_TRUE(tracker["newBest"].get<bool>());
        const std::string saved = game.Pref("BestRunSingle_3", "string").get<std::string>();
        EXPECT_FALSE(saved.empty());
        ASSERT_TRUE(std::filesystem::exists(ghost));
        // Average ghost size per second of racing, capped at 1024 bytes: a 60-second run has to
        // stay below 61440 bytes.
        const double perSecond =
            static_cast<double>(std::filesystem::file_size(ghost)) / tracker["finishTime"].get<double>();
        EXPECT_LT(perSecond, 1024.0);
    }
    {
        // The autopilot takes over a second late: behind the best at every checkpoint.
        Game game(data);
        game.Race(0, 3);
        const json ghostCar = game.Fields("GhostCar");
        EXPECT_TRUE(ghostCar["loaded"].get<bool>());
        ASSERT_FALSE(ghostCar["model"].is_null());
        const std::string model = ghostCar["model"].get<std::string>();
        // Waits for the start of the race in short steps, so the one-second handicap that follows
        // is counted from close to the moment racing begins.
        game.RunUntil([&] { return game.Fields("BestRunTracker")["racing"].get<bool>(); }, 15.0, 0.1);
        game.Seconds(1.0);
        game.Ok({{"cmd", "autopilot"}, {"on", true}});
        // Steps of 0.1 s catch the plate soon after it opens. With coarser steps much of its two
        // seconds could be gone before the checks below.
        ASSERT_TRUE(game.RunUntil([&] { return game.Active("Canvas/BestRun/SplitPlate"); }, 60.0, 0.1));
        const json split = game.Ok({{"cmd", "inspect"},
                                    {"path", "Canvas/BestRun/SplitPlate/Split"},
                                    {"component", "Text"}})["fields"];
        const std::string text = split["text"].get<std::string>();
        ASSERT_FALSE(text.empty());
        // A plus sign means this run reached the checkpoint later than the best run did.
        EXPECT_EQ(text[0], '+') << text;
        EXPECT_GT(split["color"][0].get<double>(), 0.8) << "red";
        EXPECT_LT(split["color"][1].get<double>(), 0.5) << "red";
        EXPECT_TRUE(game.Active(model)) << "the ghost drives ahead";
        // Slightly more than the two seconds of display time, so the plate is gone however early
        // it was caught.
        game.Seconds(2.1);
        EXPECT_FALSE(game.Active("Canvas/BestRun/SplitPlate")) << "shown for two seconds";
        ASSERT_TRUE(game.ToResults());
        EXPECT_FALSE(game.Active(Times + "NewBest"));
        // The slower run must leave the stored best alone, so the text is still the one from the
        // first process.
        EXPECT_EQ(game.State(Times + "BestTime/Value")["text"], firstTime);
        EXPECT_NE(game.State(Times + "RunTime/Value")["text"], firstTime);
    }
    // A damaged ghost, and the solo ghost copied to the race mode's name (foreign there): both ignored.
    std::string bytes;
    {
        std::ifstream in(ghost, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The copy is made before the damage is done. The race ghost is therefore intact and can be
    // refused only for belonging to another mode, while the solo ghost is refused for its content.
    std::filesystem::copy_file(ghost, data / "ghosts" / "race_3.ghost");
    // Flips one bit a third of the way into the file; for 900 bytes that is byte 300. The length
    // stays the same, so a size check alone would not notice it.
    bytes[bytes.size() / 3] ^= 0x20;
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the next game process starts.
    std::ofstream(ghost, std::ios::binary | std::ios::trunc) << bytes;
    // Mode 0 meets the damaged solo ghost and mode 1 the foreign copy. Each gets its own process,
    // so nothing loaded for one can affect the other.
    for (int mode : {0, 1}) {
        Game game(data);
        game.Race(mode, 3);
        game.Seconds(1.0);
        const json ghostCar = game.Fields("GhostCar");
        EXPECT_FALSE(ghostCar["loaded"].get<bool>()) << mode;
        EXPECT_TRUE(ghostCar["model"].is_null()) << mode;
        // The tracker still names a ghost path for level 3, which shows that the level was set up
        // and the ghost itself was turned down.
        EXPECT_TRUE(game.Fields("BestRunTracker")["ghostPath"].get<std::string>().find("_3.ghost") !=
                    std::string::npos);
    }
}

// The preferences store the opposite of what the toggles show: 1 in GhostOff means the ghost
// toggle is off. A fresh data folder therefore shows the ghost as on.
TEST(BestRunE2E, TheSettingsPanelSwitchesTheGhostAndTheSplitsAndKeepsTheChoice) {
    testpaths::ScratchFolder data("bestrun-e2e");
    {
        Game game(data);
        ASSERT_TRUE(game.RunUntil([&] { return game.Ok({{"cmd", "scene"}})["scene"] == "MainMenu"; }, 10.0));
        game.Seconds(1.0);
        game.Ok({{"cmd", "click"}, {"path", "Canvas/HomePanel/SettingBtn"}});
        game.Seconds(0.5);
        const std::string row = "Canvas/SettingsPanel/BestRun/";
        EXPECT_EQ(game.State(row + "GhostToggle")["value"], true);
        game.Ok({{"cmd", "click"}, {"path", row + "GhostToggle"}});
        game.Ok({{"cmd", "click"}, {"path", row + "SplitsToggle"}});
        EXPECT_EQ(game.Pref("GhostOff", "int"), 1);
        EXPECT_EQ(game.Pref("SplitsOff", "int"), 1);
        // Switching the splits back on leaves the two settings in different states, so the second
        // process would expose a mix-up between them.
        game.Ok({{"cmd", "click"}, {"path", row + "SplitsToggle"}});
        EXPECT_EQ(game.Pref("SplitsOff", "int"), 0);
    }
    Game game(data);
    ASSERT_TRUE(game.RunUntil([&] { return game.Ok({{"cmd", "scene"}})["scene"] == "MainMenu"; }, 10.0));
    EXPECT_EQ(game.State("Canvas/SettingsPanel/BestRun/GhostToggle")["value"], false) << "kept";
    EXPECT_EQ(game.State("Canvas/SettingsPanel/BestRun/SplitsToggle")["value"], true);
    game.Race(0, 2);
    EXPECT_FALSE(game.Fields("GhostCar")["shown"].get<bool>());
}

}  // namespace
