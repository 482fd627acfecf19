/*
 * Checks how the saved mode, level and car become an active level, a spawned car, opponents and
 * spectators, and how respawns are counted. The set-up is random, so the tests replay it: Predict
 * makes the same draws from the same seed, and SeedWhere looks for a seed that gives the case
 * wanted. Numbers are saved before Load, which acts on them. The respawn tests use the full race
 * scene, destroy the car and call SpawnPlayer themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "race_fixture.h"
#include "setup_fixture.h"

namespace {

using highwire::_LevelHandler;
using highwire::_Oponents;
using race_test::SetupScene;

// The opponents stay 0 in solo mode, where they are not drawn. The first spectator index is `r`,
// and the other two follow from it.
struct Draws {
    int left, right, r;
};
// The set-up draws the left opponent, the right opponent, then the spectators, in that order.
Draws Predict(std::uint32_t seed, bool raceMode) {
    hw::Random random(seed);
    Draws d{0, 0, 0};
    // All draws come from one generator, so each depends on how many went before. Solo mode skips
    // two, and the same seed then gives another `r`. A change in the order of the set-up's draws
    // has to be repeated here.
    if (raceMode) {
        d.left = random.Range(0, 10);
        d.right = random.Range(0, 10);
    }
    d.r = random.Range(0, 7);
    return d;
}

// Tries seeds in rising order and returns the first that fits, so a test gets the same seed on
// each run. `wanted` is a plain function pointer, so the lambdas passed in cannot capture.
std::uint32_t SeedWhere(bool raceMode, bool (*wanted)(const Draws&)) {
    for (std::uint32_t seed = 1; seed < 10000; ++seed)
        if (wanted(Predict(seed, raceMode))) return seed;
    // Does not stop the test; it is marked as failed and goes on with seed 0.
    ADD_FAILURE() << "no seed found";
    return 0;
}

TEST(LevelHandler, RaceModeSwitchesOnTheRaceLevelAndSpawnsTheChosenCarAndTwoOpponents) {
    // With equal draws both opponents would have the same name, and a mix-up of left and right
    // would go unnoticed.
    const std::uint32_t seed = SeedWhere(true, [](const Draws& d) { return d.left != d.right; });
    SetupScene scene(seed);
    // The solo level differs from the race level on purpose: race level 2 is Levels[1], while solo
    // level 1 would switch on Levels[0].
    scene.Save(1, 2, 1, /*soloLevel=*/1);
    scene.Load();
    auto& h = scene.handler();
    const Draws d = Predict(seed, true);

    EXPECT_FALSE(h.Levels[0]->activeSelf());
    EXPECT_TRUE(h.Levels[1]->activeSelf());
    ASSERT_TRUE(h.SpawnCar);
    EXPECT_EQ(h.SpawnCar->name, "Car1");
    EXPECT_EQ(h.PlayerPos->parent()->name, "Level2");
    EXPECT_EQ(h.SpawnCar->transform().position(), h.PlayerPos->transform().position());
    EXPECT_NEAR(h.SpawnCar->transform().eulerAngles().y, 90.0f, 1e-3f);

    EXPECT_EQ(h.LeftSideOponetIndex, d.left);
    EXPECT_EQ(h.RightSideOponentIndex, d.right);
    ASSERT_TRUE(h.LeftSideOponet && h.RightSideOponent);
    EXPECT_EQ(h.LeftSideOponet->name, "AI" + std::to_string(d.left));
    EXPECT_EQ(h.RightSideOponent->name, "AI" + std::to_string(d.right));
    EXPECT_EQ(h.LeftSideOponet->transform().position(), h.LiftsideAICar->transform().position());
    EXPECT_EQ(h.RightSideOponent->transform().position(), h.RightSideAICar->transform().position());
    // The flag tells the sides apart: false on the left, true on the right.
    EXPECT_FALSE(h.LeftSideOponet->GetComponent<_Oponents>()->LeftRightSideCheck);
    EXPECT_TRUE(h.RightSideOponent->GetComponent<_Oponents>()->LeftRightSideCheck);
}

TEST(LevelHandler, EqualDrawsGiveTwoCopiesOfTheSameOpponentCar) {
    const std::uint32_t seed = SeedWhere(true, [](const Draws& d) { return d.left == d.right; });
    SetupScene scene(seed);
    scene.Save(1, 1, 0);
    scene.Load();
    auto& h = scene.handler();
    EXPECT_EQ(h.LeftSideOponetIndex, h.RightSideOponentIndex);
    ASSERT_TRUE(h.LeftSideOponet && h.RightSideOponent);
    // The names match but the objects must not: each side needs a car of its own.
    EXPECT_NE(h.LeftSideOponet.get(), h.RightSideOponent.get());
    EXPECT_EQ(h.LeftSideOponet->name, h.RightSideOponent->name);
}

TEST(LevelHandler, SoloModeUsesTheSoloLevelAndSpawnsNoOpponents) {
    SetupScene scene(7);
    scene.Save(0, 2, 2);
    // Set after Save, which could otherwise overwrite it, and before Load. Taken by mistake, it
    // would switch on Levels[0].
    scene.prefs->SetInt(highwire::keys::LevelNo, 1);  // the race level must not matter
    scene.Load();
    auto& h = scene.handler();
    EXPECT_FALSE(h.Levels[0]->activeSelf());
    EXPECT_TRUE(h.Levels[1]->activeSelf());
    ASSERT_TRUE(h.SpawnCar);
    EXPECT_EQ(h.SpawnCar->name, "Car2");
    EXPECT_FALSE(h.LeftSideOponet);
    EXPECT_FALSE(h.RightSideOponent);
    // 0 is also the index of a real opponent, so the indices alone prove nothing; the empty
    // handles above do.
    EXPECT_EQ(h.LeftSideOponetIndex, 0);
    EXPECT_EQ(h.RightSideOponentIndex, 0);
    EXPECT_TRUE(scene.engine.FindObjectsOfType<_Oponents>(true).empty());
}

TEST(LevelHandler, SpectatorIndicesAreThreeInARowFromTheDraw) {
    for (bool race : {false, true}) {
        // Searched for each mode, since the two opponent draws of a race come before this one.
        const std::uint32_t seed = SeedWhere(race, [](const Draws& d) { return d.r == 6; });
        SetupScene scene(seed);
        scene.Save(race ? 1 : 0, 1, 0);
        scene.Load();
        auto& h = scene.handler();
        EXPECT_EQ(h.Chr1index, 6) << "race " << race;
        EXPECT_EQ(h.Chr2index, 7);
        EXPECT_EQ(h.Chr3index, 8);
    }
}

TEST(LevelHandler, FinishSceneryAndConfettiOfTheActiveLevelAreFoundAndSwitchedOff) {
    SetupScene scene;
    scene.Save(0, 2, 0);
    scene.Load();
    auto& h = scene.handler();
    ASSERT_TRUE(h.EndSceneObj && h.Confettiparticle);
    // The parent shows that the objects come from the active level and not from the first one that
    // has them.
    EXPECT_EQ(h.EndSceneObj->parent()->name, "Level2");
    EXPECT_EQ(h.Confettiparticle->parent()->name, "Level2");
    EXPECT_FALSE(h.EndSceneObj->activeSelf());
    EXPECT_FALSE(h.Confettiparticle->activeSelf());
}

// Saved numbers without an entry: the nearest valid entry is used and the log says so.
TEST(LevelHandler, SavedNumbersWithoutAnEntryFallBackToTheNearestOne) {
    struct Case {
        int mode, level, car;
        int wantLevelIndex;
        const char* wantCar;
    };
    // Levels count from 1 and cars from 0. Level 13 would be index 12 and becomes 1, the last of
    // two; level -4 would be index -5 and becomes 0. Car 9 becomes 2, the last of three templates.
    const std::vector<Case> cases = {
        {0, 13, 1, 1, "Car1"},  // past the last solo level
        {1, 0, 1, 0, "Car1"},   // level 0: before the first
        {0, 1, 9, 0, "Car2"},   // a car past the last template
        {0, -4, -1, 0, "Car0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        // The sink refers to the local `warnings`, so it is removed before the end of each round.
        const int sink = hw::PlatformLog::AddSink([&](hw::LogLevel level, std::string_view m) {
            if (level != hw::LogLevel::Info) warnings.emplace_back(m);
        });
        hw::PlatformLog::SetQuiet(true);
        {
            SetupScene scene;
            scene.Save(c.mode, c.level, c.car);
            scene.Load();
            auto& h = scene.handler();
            // Looks at both levels, so a second one left on would fail as well.
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(h.Levels[i]->activeSelf(), i == c.wantLevelIndex) << c.level << " level " << i;
            ASSERT_TRUE(h.SpawnCar);
            EXPECT_EQ(h.SpawnCar->name, c.wantCar);
        }
        hw::PlatformLog::SetQuiet(false);
        hw::PlatformLog::RemoveSink(sink);
        EXPECT_FALSE(warnings.empty()) << "level " << c.level << " car " << c.car;
    }
}

TEST(LevelHandler, ASceneWithoutCarsOrLevelsLogsAndSpawnsNothing) {
    SetupScene scene;
    // Set before Load, because the scene is built from these counts.
    scene.carCount = 0;
    scene.levelCount = 0;
    scene.Save(1, 1, 0);
    hw::PlatformLog::SetQuiet(true);
    scene.Load();
    // The frames after loading must also get by without a car.
    scene.engine.Frames(3);
    hw::PlatformLog::SetQuiet(false);
    EXPECT_FALSE(scene.handler().SpawnCar);
}

// Every respawn counts, whatever its cause: the first leaves the button usable, later ones spend it.
TEST(LevelHandler, RespawnsShowOneOfTwoThenTwoOfTwoAndSpendTheButton) {
    race_test::RaceScene race;
    race.Save(0, 2, 1);
    race.Load();
    auto& h = race.handler();
    auto& ui = race.ui();
    struct Want {
        const char* label;
        bool buttonUsable, freeRespawnUsed;
    };
    // The third respawn expects the same as the second: the label stops at "2/2", although the
    // counter checked after the loop goes on to 3.
    for (const Want& want :
         std::vector<Want>{{"1/2", true, false}, {"2/2", false, true}, {"2/2", false, true}}) {
        hw::Handle<hw::GameObject> old = race.car();
        // Switched off beforehand, so a usable button after the first respawn can only be the work
        // of SpawnPlayer.
        ui.RespawnBtn->interactable = false;  // as a fall or a crash leaves it
        race.engine.Destroy(old.get());
        h.SpawnPlayer();
        EXPECT_EQ(ui.RespawnLife->text, want.label) << "respawn " << ui.lifecheck;
        EXPECT_EQ(ui.RespawnBtn->interactable, want.buttonUsable) << want.label;
        // The flag is the opposite of the button: set once the button is spent.
        EXPECT_EQ(ui.ReSpawnBtnCheck, !want.buttonUsable);
        EXPECT_EQ(h.Givelifecheck, want.freeRespawnUsed);
        ASSERT_TRUE(h.SpawnCar);
        EXPECT_NE(h.SpawnCar.get(), old.get());
        EXPECT_EQ(h.SpawnCar->name, "Car1");
        EXPECT_EQ(h.SpawnCar->transform().position(), h.PlayerLastCheckpoint->transform().position());
        race.engine.Frame();
    }
    EXPECT_EQ(ui.lifecheck, 3);
    // Three cars were destroyed and three spawned after the first, so one player is left; a
    // respawn that spawned twice would show here.
    EXPECT_EQ(race.engine.FindObjectsOfType<highwire::_Player>().size(), 1u);
}

// A level without a preset respawn point: a respawn before the first checkpoint uses the start point.
TEST(LevelHandler, ARespawnWithNoCheckpointPassedUsesTheStartPoint) {
    race_test::RaceScene race;
    // Has to be set before Load, which builds the level.
    race.presetRespawn = false;
    race.Save(0, 2, 0);
    race.Load();
    auto& h = race.handler();
    // With a respawn point already set, the rest would not test the fallback.
    ASSERT_FALSE(h.PlayerLastCheckpoint);
    race.engine.Destroy(race.car());
    hw::PlatformLog::SetQuiet(true);
    h.SpawnPlayer();
    hw::PlatformLog::SetQuiet(false);
    ASSERT_TRUE(h.SpawnCar);
    // Compared with the start point itself, so the car must stand exactly there.
    EXPECT_EQ(h.SpawnCar->transform().position(), h.PlayerPos->transform().position());
}

}  // namespace
