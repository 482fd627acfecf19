// The ghost in the real game: the real level, cars, physics and autopilot, two runs on one data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/pref_store.h"
#include "menu/best_times.h"
#include "menu/saved_state.h"
#include "race/autopilot.h"
#include "race/best_run_tracker.h"
#include "race/ghost_car.h"
#include "race/ghost_file.h"
#include "race/player.h"
#include "race/ui_manager.h"
#include "tests/scratch_folder.h"
#include "tests/test_game.h"

namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

// One autopilot run to the results, in an engine of its own on the shared data folder; the same seed
// each time, so two runs draw the same numbers.
struct GhostedRun {
    std::map<int, Pose> car;    // the player's car after each frame, by physics steps since GO
    std::map<int, Pose> ghost;  // the ghost model, likewise, while it drives
    float finishTime = -1;
    bool newBest = false;
    int place = 0;
    int coins = 0;
    bool ghostHasPhysics = false;
};

GhostedRun Drive(const std::filesystem::path& data, int mode, int level) {
    hw::EngineConfig config;
    config.seed = 11;
    hw::Engine engine(config);
    GhostedRun run;
    if (!testpaths::SetUpTestGame(engine, testpaths::TestGameOptions(data))) return run;
    auto& prefs = *engine.GetService<hw::PrefStore>();
    highwire::RunFirstRunInitialisation(prefs);
    prefs.SetInt(highwire::keys::OneTimeTutorial, 1);
    prefs.SetInt(highwire::keys::Mode, mode);
    prefs.SetInt(highwire::keys::LevelNo, mode ? level : 1);
    prefs.SetInt(highwire::keys::LevelNoSingle, mode ? 2 : level);
    prefs.SetInt(highwire::keys::WeaponNo, 2);
    prefs.SetInt(highwire::keys::Coins, 0);
    engine.LoadSceneNow("GamePlay");
    highwire::AutopilotSwitch::Of(engine).SetOn(true);
    auto* tracker = highwire::BestRunTracker::instance();
    auto* ghost = highwire::GhostCar::instance();
    for (int frame = 0; frame < 60 * 150; ++frame) {
        engine.Frame();
        auto* ui = highwire::_UIManager::instance();
        if (ui && ui->MissionClearDialog && ui->MissionClearDialog->activeInHierarchy()) {
            engine.Frame();  // the results are taken in the frame after they open
            break;
        }
        if (!tracker->Racing()) continue;
        const int step = static_cast<int>(std::lround(tracker->RaceTime() / engine.time.fixedDeltaTime));
        if (auto* player = highwire::_Player::instance(); player && tracker->FinishTime() < 0) {
            const auto& t = player->gameObject().transform();
            run.car[step] = {t.position(), t.rotation()};
        }
        if (auto* model = ghost->Model(); model && model->activeSelf()) {
            run.ghost[step] = {model->transform().position(), model->transform().rotation()};
            std::vector<hw::Collider*> colliders;
            model->GetComponentsInChildren<hw::Collider>(colliders, true);
            run.ghostHasPhysics |= !colliders.empty() || model->GetComponent<hw::Rigidbody>() != nullptr ||
                                   model->tag() != "Untagged";
        }
    }
    run.finishTime = tracker->FinishTime();
    run.newBest = tracker->NewBestSet();
    run.place = highwire::_UIManager::instance()->PlayerPlace();
    run.coins = prefs.GetInt(highwire::keys::Coins);
    return run;
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

TEST(GhostRace, TheGhostFollowsTheBestRunWithinCentimetresAndChangesNothingOfTheRace) {
    struct Case {
        int mode, level;
    } cases[] = {{0, 3}, {1, 2}};
    for (const auto& c : cases) {
        testpaths::ScratchFolder data("ghostrace");
        const GhostedRun first = Drive(data.path(), c.mode, c.level);
        ASSERT_GT(first.finishTime, 5.0f) << "mode " << c.mode << " level " << c.level;
        EXPECT_TRUE(first.newBest);
        EXPECT_TRUE(first.ghost.empty()) << "no ghost before the first best";
        const auto file = data / highwire::GhostFileName(static_cast<highwire::GameMode>(c.mode), c.level);
        ASSERT_TRUE(std::filesystem::exists(file));
        const double bytesPerSecond =
            static_cast<double>(std::filesystem::file_size(file)) / first.finishTime;
        EXPECT_LT(bytesPerSecond, 1024.0);

        const GhostedRun second = Drive(data.path(), c.mode, c.level);
        // A ghost that collided or counted would change the race; this one is the same to the step.
        EXPECT_FLOAT_EQ(second.finishTime, first.finishTime);
        EXPECT_FALSE(second.newBest) << "as fast is no new best";
        EXPECT_EQ(second.place, first.place);
        EXPECT_EQ(second.coins, first.coins);
        EXPECT_FALSE(second.ghostHasPhysics);

        std::vector<float> errors;
        float worstAngle = 0;
        for (const auto& [step, pose] : second.ghost) {
            auto it = first.car.find(step);
            if (it == first.car.end()) continue;
            errors.push_back(glm::length(pose.position - it->second.position));
            worstAngle = std::max(worstAngle, AngleBetween(pose.rotation, it->second.rotation));
        }
        ASSERT_GT(errors.size(), first.car.size() * 9 / 10) << "the ghost drives the whole run";
        std::sort(errors.begin(), errors.end());
        const float median = errors[errors.size() / 2], p99 = errors[errors.size() * 99 / 100],
                    worst = errors.back();
        std::printf(
            "mode %d level %d: %.1f s, %.0f bytes/s; ghost off the car: median %.2f cm, 99%% %.2f cm, "
            "worst %.2f cm, worst angle %.2f deg\n",
            c.mode, c.level, first.finishTime, bytesPerSecond, median * 100, p99 * 100, worst * 100,
            glm::degrees(worstAngle));
        // Keyframes every 0.06 s: off by millimetres, a few centimetres in the one frame of a hard landing.
        EXPECT_LT(median, 0.005f);
        EXPECT_LT(p99, 0.015f);
        EXPECT_LT(worst, 0.08f);
        EXPECT_LT(worstAngle, glm::radians(1.0f));
    }
}

}  // namespace
