#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/ui/graphic.h"
#include "menu/best_times.h"
#include "race/best_run_tracker.h"
#include "race/ghost_car.h"
#include "race/ghost_file.h"
#include "race_fixture.h"
#include "tests/scratch_folder.h"

namespace {

using highwire::BestRunTracker;
using highwire::GameMode;
using race_test::RaceScene;

// When the car is put across each of the two checkpoints and the finish line, in seconds from GO.
struct Drive {
    float checkpoints[2];
    float finish;
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture race with the best-run extras of the race screen: the split under the clock, the times
// of the results screen and the ghost (a bare marker object per car).
class BestRunRace {
  public:
    explicit BestRunRace(const std::string& dataDir, std::shared_ptr<hw::PrefStore> prefs = nullptr) {
        if (prefs) race.prefs = prefs;
        race.engine.SetService(race.prefs);
        race.engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{dataDir}));
        race.Save(0, 2, 0);
        race.engine.RegisterScene("GamePlay", [this](hw::Scene& s) {
            race.Build(s);
            AddBestRun(s);
        });
        race.engine.LoadSceneNow("GamePlay");
        race.engine.SetInstance(&race.ui());
        race.engine.Frame();
    }

    void AddBestRun(hw::Scene& s) {
        auto& root = s.CreateRoot("BestRun");
        auto& t = root.AddComponent<BestRunTracker>();
        auto& plate = root.AddChild("SplitPlate");
        t.SplitPlate = &plate;
        t.SplitText = &plate.AddComponent<hw::Text>();
        auto& times = root.AddChild("ResultTimes");
        t.ResultTimes = &times;
        t.ResultTime = &times.AddChild("Time").AddComponent<hw::Text>();
        t.ResultBest = &times.AddChild("Best").AddComponent<hw::Text>();
        t.NewBest = &times.AddChild("NewBest");
        root.AddComponent<highwire::GhostCar>().GhostModels = {
            {"Ghost", [] { return hw::GameObject::Create("Ghost"); }}};
    }

    BestRunTracker& tracker() { return *BestRunTracker::instance(); }
    hw::GameObject& splitPlate() { return *tracker().SplitPlate; }
    hw::Text& splitText() { return *tracker().SplitText; }

    void Until(float raceTime) {
        while (tracker().RaceTime() < raceTime - 1e-4f) race.engine.Frame();
    }
    /// GO, then the car across both checkpoints and the line at the drive's times; the split shown at
    /// the first checkpoint is left in `firstSplit` / `firstColor` (empty when none showed).
    void Run(const Drive& drive) {
        race.ui().waitforGo();
        race.engine.Frame();
        ASSERT_TRUE(tracker().Racing());
        const float z[2] = {RaceScene::CheckpointZ[0], RaceScene::CheckpointZ[1]};
        for (int c = 0; c < 2; ++c) {
            Until(drive.checkpoints[c]);
            RaceScene::Put(*race.car(), 0, z[c]);
            race.engine.Frames(3);
            if (c == 0 && splitPlate().activeSelf()) {
                firstSplit = splitText().text;
                firstColor = splitText().color;
            }
            RaceScene::Put(*race.car(), 0, z[c] + 5);
        }
        Until(drive.finish);
        RaceScene::Put(*race.car(), 0, RaceScene::FinishZ);
        race.Seconds(9.5f);  // the finish sequence, then the results
    }

    RaceScene race;
    std::string firstSplit;
    glm::vec4 firstColor{0.0f};
};

TEST(BestRun, AFasterRunReplacesTheBestAndItsSplitsASlowerOneDoesNot) {
    testpaths::ScratchFolder data("bestrun");
    auto prefs = std::make_shared<hw::PrefStore>("");
    const std::string ghost = (data / highwire::GhostFileName(GameMode::Solo, 2)).string();
    struct Case {
        const char* what;
        Drive drive;
        bool newBest;
        const char* split;  // at the first checkpoint, against the best before the run
        int sign;
        float best;
    } cases[] = {
        {"a first run", {{3.0f, 6.0f}, 9.0f}, true, "", 0, 9.0f},
        {"a faster run", {{2.5f, 5.0f}, 8.0f}, true, "\u22120.50", -1, 8.0f},
        {"a slower run", {{3.0f, 5.5f}, 8.4f}, false, "+0.50", 1, 8.0f},
        {"as fast a run", {{2.5f, 5.0f}, 8.0f}, false, "0.00", 0, 8.0f},
    };
    for (const auto& c : cases) {
        const std::string ghostBefore = FileBytes(ghost);
        BestRunRace run(data.string(), prefs);
        run.Run(c.drive);
        auto& t = run.tracker();
        EXPECT_NEAR(t.FinishTime(), c.drive.finish, 0.05f) << c.what;
        EXPECT_EQ(t.NewBestSet(), c.newBest) << c.what;
        EXPECT_EQ(run.firstSplit, c.split) << c.what;
        const highwire::BestRunTracker& fields = t;
        const glm::vec4 expected = c.sign < 0   ? fields.AheadColor
                                   : c.sign > 0 ? fields.BehindColor
                                                : fields.LevelColor;
        if (*c.split) {
            EXPECT_EQ(run.firstColor, expected) << c.what;
        }
        EXPECT_FALSE(run.splitPlate().activeSelf()) << c.what << ": a split shows for two seconds only";

        auto best = highwire::BestTimes(*prefs).Best(GameMode::Solo, 2);
        ASSERT_TRUE(best) << c.what;
        EXPECT_NEAR(best->time, c.best, 0.05f) << c.what;
        ASSERT_EQ(best->splits.size(), 2u);
        // The splits kept are those of the best run, to the physics step.
        const float firstSplitOfBest = c.best < 8.5f ? 2.5f : 3.0f;
        EXPECT_NEAR(best->splits[0], firstSplitOfBest, 0.05f) << c.what;

        // The results screen: this run's time, the best, and the badge on a new best only.
        EXPECT_TRUE(t.ResultTimes->activeSelf()) << c.what;
        EXPECT_EQ(t.ResultTime->text, highwire::FormatRaceTime(t.FinishTime())) << c.what;
        EXPECT_EQ(t.ResultBest->text, highwire::FormatRaceTime(best->time)) << c.what;
        EXPECT_EQ(t.NewBest->activeSelf(), c.newBest) << c.what;

        // The ghost file is the best run's: rewritten on a new best, untouched otherwise.
        const std::string ghostAfter = FileBytes(ghost);
        ASSERT_FALSE(ghostAfter.empty()) << c.what;
        EXPECT_EQ(ghostAfter != ghostBefore, c.newBest) << c.what;
        auto kept = highwire::ReadGhostFile(ghost, {GameMode::Solo, 2, t.Bounds()});
        ASSERT_TRUE(kept) << c.what;
        EXPECT_NEAR(kept->finishTime, c.best, 0.05f) << c.what;
    }
}

TEST(BestRun, AFailedRunKeepsNoBestEvenAfterCrossingTheLine) {
    testpaths::ScratchFolder data("bestrun");
    BestRunRace run(data.string());
    run.race.ui().waitforGo();
    run.race.Seconds(1);
    RaceScene::Put(*run.race.car(), 0, RaceScene::FinishZ);
    run.race.Seconds(0.5f);
    // The clock runs out before the finish sequence: the failed screen, and the results never open.
    run.race.ui().GameOverFuction();
    run.race.Seconds(9.5f);
    EXPECT_GT(run.tracker().FinishTime(), 0.0f);
    EXPECT_FALSE(highwire::BestTimes(*run.race.prefs).Best(GameMode::Solo, 2));
    EXPECT_FALSE(std::filesystem::exists(data / highwire::GhostFileName(GameMode::Solo, 2)));
}

TEST(BestRun, SplitsSwitchedOffShowNothingButTheBestIsStillKept) {
    testpaths::ScratchFolder data("bestrun");
    auto prefs = std::make_shared<hw::PrefStore>("");
    { BestRunRace(data.string(), prefs).Run({{3.0f, 6.0f}, 9.0f}); }
    prefs->SetInt(highwire::keys::SplitsOff, 1);
    BestRunRace run(data.string(), prefs);
    run.Run({{2.0f, 4.0f}, 7.0f});
    EXPECT_EQ(run.firstSplit, "");
    EXPECT_TRUE(run.tracker().NewBestSet());
}

TEST(BestRun, ARespawnedCarStartsANewStretchOfTheGhost) {
    testpaths::ScratchFolder data("bestrun");
    BestRunRace run(data.string());
    run.race.ui().waitforGo();
    run.race.Seconds(1);
    RaceScene::Put(*run.race.car(), 0, 30);
    run.race.Seconds(0.5f);
    RaceScene::Drop(*run.race.car());
    run.race.Seconds(2);  // the free respawn, at the start's respawn point
    const highwire::GhostRun& recording = run.tracker().Recording();
    ASSERT_EQ(recording.cuts.size(), 1u);
    const size_t cut = recording.cuts[0];
    ASSERT_LT(cut, recording.keys.size());
    EXPECT_NEAR(recording.keys[cut].position.z, 5.0f, 1.0f);
    EXPECT_GT(recording.keys[cut - 1].position.z, 25.0f);
    // Between the two the ghost does not slide back along the road: it holds, then jumps.
    const float before = recording.interval * static_cast<float>(cut) - 0.01f;
    EXPECT_NEAR(recording.PoseAt(before).position.z, recording.keys[cut - 1].position.z, 1e-3f);
}

TEST(BestRun, TheGhostDrivesTheBestRunInStepWithTheRaceTimeAndCanBeSwitchedOff) {
    testpaths::ScratchFolder data("bestrun");
    auto prefs = std::make_shared<hw::PrefStore>("");
    highwire::GhostRun recorded;
    {
        BestRunRace first(data.string(), prefs);
        EXPECT_EQ(highwire::GhostCar::instance()->Model(), nullptr) << "no best run yet, no ghost";
        first.Run({{3.0f, 6.0f}, 9.0f});
        recorded = first.tracker().Recording();
    }
    ASSERT_GT(recorded.keys.size(), 80u);
    BestRunRace second(data.string(), prefs);
    auto* ghost = highwire::GhostCar::instance();
    ASSERT_NE(ghost->Model(), nullptr);
    second.race.ui().waitforGo();
    int compared = 0;
    while (second.tracker().RaceTime() < 8.0f) {
        second.race.engine.Frame();
        const float t = second.tracker().RaceTime();
        const auto k = static_cast<size_t>(std::lround(t / recorded.interval));
        if (std::fabs(k * recorded.interval - t) > 1e-4f || k >= recorded.keys.size()) continue;
        EXPECT_LT(glm::length(ghost->Model()->transform().position() - recorded.keys[k].position), 0.01f)
            << t;
        ++compared;
    }
    EXPECT_GT(compared, 60);
    ghost->SetShown(false);
    second.race.engine.Frame();
    EXPECT_FALSE(ghost->Model()->activeSelf());
    ghost->SetShown(true);
    second.race.engine.Frame();
    EXPECT_TRUE(ghost->Model()->activeSelf());
    // After the end of the recording it is gone.
    second.race.Seconds(recorded.Duration() - second.tracker().RaceTime() + 0.5f);
    EXPECT_FALSE(ghost->Model()->activeSelf());

    prefs->SetInt(highwire::keys::GhostOff, 1);
    BestRunRace off(data.string(), prefs);
    off.race.ui().waitforGo();
    off.race.Seconds(1);
    auto* hidden = highwire::GhostCar::instance()->Model();
    EXPECT_TRUE(hidden == nullptr || !hidden->activeSelf());
}

}  // namespace
