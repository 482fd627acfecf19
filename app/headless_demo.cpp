/*
 * Plays one race without a display by polling: after each frame it compares the scene, the
 * dialogs, the checkpoint and the coins with what it saw last and prints the changes. It starts
 * the race by writing mode and level to the saved state and then loading the scene. It does not
 * steer, so main switches the autopilot on beforehand. The loop ends at the time limit, on a quit
 * request or some seconds after a result.
 */
#include "app/headless_demo.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "menu/saved_state.h"
#include "race/level_handler.h"
#include "race/ui_manager.h"

namespace highwire {

namespace {
// Flushed line by line, so a reader at the other end of a pipe sees events as they happen.
void Say(const hw::Engine& engine, const std::string& what) {
    std::printf("[%7.2f s] %s\n", engine.time.unscaledTime, what.c_str());
    std::fflush(stdout);
}
}  // namespace

// The exit code is 0 whether the race was finished, failed or cut off by the time limit.
int RunHeadlessDemo(hw::Engine& engine, double maxSeconds) {
    const SavedState saved = SavedState::Of(engine);
    std::string scene = engine.activeSceneName();
    Say(engine, "scene \"" + scene + "\"");
    int coins = saved.Coins();
    bool raceRequested = false;
    std::vector<bool> countDownWasShown;
    hw::GameObject* lastCheckpoint = nullptr;
    int checkpoints = 0;
    bool finished = false, failed = false;
    double stopAt = -1;  // a few seconds after the result, so the coins land
    const double end = engine.time.unscaledTime + maxSeconds;
    while (engine.time.unscaledTime < end && !engine.quitRequested()) {
        // Set once, at the first result: a finish at 95 s gives 103 s, though the overall limit
        // can still come first.
        if (stopAt < 0 && (finished || failed)) stopAt = engine.time.unscaledTime + 8.0;
        if (stopAt >= 0 && engine.time.unscaledTime >= stopAt) break;
        engine.Frame();
        if (engine.activeSceneName() != scene) {
            scene = engine.activeSceneName();
            Say(engine, "scene \"" + scene + "\"");
        }
        // Once the menu has run its start-up, the demo picks solo level 1 like a player would.
        if (scene == "MainMenu" && !raceRequested && engine.time.unscaledTime > 4.0) {
            // Both values are saved before the scene is requested, so they are in place when it
            // starts.
            saved.SetMode(GameMode::Solo);
            saved.SetLevel(1);
            Say(engine, "solo mode, level 1");
            engine.LoadScene("GamePlay");
            raceRequested = true;
        }
        if (auto* ui = _UIManager::instance()) {
            // Growing the list keeps what was already seen and adds new images as not shown.
            countDownWasShown.resize(ui->CountDown.size(), false);
            for (size_t i = 0; i < ui->CountDown.size(); ++i) {
                auto* image = ui->CountDown[i].get();
                const bool shown = image && image->activeInHierarchy();
                if (shown && !countDownWasShown[i])
                    Say(engine, i == 0 ? "count-down: GO" : "count-down: " + std::to_string(i));
                countDownWasShown[i] = shown;
            }
            if (!finished && ui->MissionClearDialog && ui->MissionClearDialog->activeInHierarchy()) {
                finished = true;
                Say(engine, "finished with " + std::to_string(ui->timeint) + " s left");
            }
            if (!failed && ui->GameOverDialog && ui->GameOverDialog->activeInHierarchy()) {
                failed = true;
                Say(engine, "the run failed");
            }
        }
        if (auto* level = _LevelHandler::instance()) {
            hw::GameObject* checkpoint = level->PlayerLastCheckpoint.get();
            if (checkpoint && checkpoint != lastCheckpoint) {
                // The first checkpoint seen is only remembered as the starting point; counting
                // begins with the next. The old pointer is compared but never followed.
                if (lastCheckpoint) Say(engine, "checkpoint " + std::to_string(++checkpoints));
                lastCheckpoint = checkpoint;
            }
        }
        if (saved.Coins() != coins) {
            coins = saved.Coins();
            Say(engine, "coins: " + std::to_string(coins));
        }
    }
    Say(engine, "demo over");
    return 0;
}

}  // namespace highwire
