#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "content/game_setup.h"
#include "content/scenes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/scene.h"
#include "menu/saved_state.h"
#include "race/level_handler.h"

namespace {

// A whole game's services in a fresh data folder, with race level 12 and the last car saved.
struct Game {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hw_gameplay_bench_" + std::to_string(::getpid()));
    std::unique_ptr<hw::Engine> engine = std::make_unique<hw::Engine>();

    Game() {
        hw::PlatformLog::SetQuiet(true);
        highwire::GameOptions options;
        options.settingOverrides = highwire::LoopbackAddresses();
        options.dataDir = dir.string();
        std::string error;
        highwire::SetUpGame(*engine, options, &error);
        auto& prefs = *engine->GetService<hw::PrefStore>();
        highwire::RunFirstRunInitialisation(prefs);
        prefs.SetInt(highwire::keys::Mode, 1);
        prefs.SetInt(highwire::keys::LevelNo, 12);
        prefs.SetInt(highwire::keys::LevelNoSingle, 12);
        prefs.SetInt(highwire::keys::WeaponNo, 9);
        prefs.SetInt(highwire::keys::OneTimeTutorial, 1);
    }
    ~Game() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

// The scene builder alone: every object, component and widget of "GamePlay", the twelve level shells,
// the car templates; nothing wakes.
void BM_BuildGamePlay(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        auto scene = std::make_unique<hw::Scene>(*game.engine, "GamePlay");
        highwire::BuildGamePlayScene(*scene);
        benchmark::DoNotOptimize(scene->roots().size());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildGamePlay)->Unit(benchmark::kMillisecond);

// Loading "GamePlay" as the game does: build, switch in and wake it, which builds the hardest level
// with its finish scenery and spawns the player's car and both opponents. Content files and car meshes
// are read and built once per game, so this is every load after the first.
void BM_LoadGamePlay(benchmark::State& state) {
    Game game;
    game.engine->RegisterScene("Empty", [](hw::Scene&) {});
    game.engine->LoadSceneNow("GamePlay");
    for (auto _ : state) {
        // The previous race is torn down outside the measurement.
        state.PauseTiming();
        game.engine->LoadSceneNow("Empty");
        state.ResumeTiming();
        game.engine->LoadSceneNow("GamePlay");
        if (!highwire::_LevelHandler::instance() || !highwire::_LevelHandler::instance()->SpawnCar)
            state.SkipWithError("no player car");
    }
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);

// The first load of a game: level files, the car file and the car meshes are read and built too.
void BM_FirstLoadGamePlay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        game->engine->LoadSceneNow("GamePlay");
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoadGamePlay)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
