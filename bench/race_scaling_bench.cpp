// The race frame as the grid grows: the hardest level in the race mode with 3, 10, 20 and 30 cars (the
// player's car on the autopilot, the two opponents of the level and more opponents from the level's
// templates in rows of three ahead of them on the start straight), timed per frame over the first 30 s
// of racing. At the end every car must still be in the race and driving: `driving` counts those on the
// course that covered ground in the last 5 s; each car that is not is named on standard error. A car
// waiting for a moving platform or a press counts as stopped; `off_course` counts the cars lost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/autopilot.h"
#include "race/level_handler.h"

namespace {

using namespace highwire;

constexpr int HardestLevel = 12;
constexpr float FrameStep = 0.02f;
constexpr double IntroSeconds = 9.5;    // fly-over and count-down before GO
constexpr int RaceFrames = 1500;        // 30 s of racing
constexpr int CheckFrames = 250;        // the last 5 s, where every car must cover ground
constexpr float DrivingMetres = 10.0f;  // ground a driving car covers in those 5 s, at least
constexpr float CourseSpan = 60.0f;     // m above or below the grid this level's course stays within
constexpr float RowGap = 5.5f;          // metres between rows of the added grid

hw::EngineConfig Config() {
    hw::EngineConfig c;
    c.headlessStep = FrameStep;
    c.seed = 1;
    return c;
}

void BM_RaceScaling(benchmark::State& state) {
    const int carCount = static_cast<int>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / ("hw_race_scaling_bench_" + std::to_string(::getpid()));
    double frameSeconds = 0, frames = 0, driving = 0, inRace = 0, offCourse = 0;
    for (auto _ : state) {
        hw::PlatformLog::SetQuiet(true);
        hw::Engine engine(Config());
        GameOptions options;
        options.dataDir = folder.string();
        std::string error;
        if (!SetUpGame(engine, options, &error)) throw std::runtime_error(error);
        auto& prefs = *engine.GetService<hw::PrefStore>();
        RunFirstRunInitialisation(prefs);
        prefs.SetInt(keys::Mode, 1);
        prefs.SetInt(keys::LevelNo, HardestLevel);
        prefs.SetInt(keys::UnlockLevel, HardestLevel);
        prefs.SetInt(keys::OneTimeTutorial, 1);
        AutopilotSwitch::Of(engine).SetOn(true);
        engine.LoadSceneNow("GamePlay");
        auto* setup = _LevelHandler::instance();
        if (!setup || !setup->SpawnCar || !setup->LeftSideOponet || !setup->RightSideOponent) {
            state.SkipWithError("the race has not got its three cars");
            return;
        }
        std::vector<hw::Handle<hw::GameObject>> cars = {setup->SpawnCar, setup->LeftSideOponet,
                                                        setup->RightSideOponent};
        // Added opponents line up in rows of three ahead of the start slots, on the start straight.
        const hw::GameObject* lanes[] = {setup->LiftsideAICar.get(), setup->PlayerPos.get(),
                                         setup->RightSideAICar.get()};
        for (int k = 0; k + 3 < carCount; ++k) {
            const hw::Transform& slot = lanes[k % 3]->transform();
            const glm::vec3 at = slot.position() + slot.forward() * (RowGap * static_cast<float>(k / 3 + 1));
            const auto& prefab = setup->AICar[static_cast<size_t>(k) % setup->AICar.size()];
            cars.emplace_back(&engine.Instantiate(prefab, at, slot.rotation()));
        }
        engine.Frames(static_cast<int>(IntroSeconds / FrameStep));
        for (size_t i = 3; i < cars.size(); ++i)
            if (auto* car = cars[i].get())
                if (auto* controller = car->GetComponent<VehicleController>())
                    controller->ControlEnabled = true;

        const float gridHeight = setup->PlayerPos->transform().position().y;
        std::vector<glm::vec3> checkFrom(cars.size());
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < RaceFrames; ++f) {
            if (f == RaceFrames - CheckFrames)
                for (size_t i = 0; i < cars.size(); ++i)
                    if (auto* car = cars[i].get()) checkFrom[i] = car->transform().position();
            engine.Frame();
        }
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += RaceFrames;
        cars[0] = setup->SpawnCar;  // the player's car after any respawn
        for (size_t i = 0; i < cars.size(); ++i) {
            auto* car = cars[i].get();
            if (!car || !car->activeInHierarchy()) {
                std::fprintf(stderr, "%d cars: car %zu has left the race\n", carCount, i);
                continue;
            }
            inRace += 1;
            const glm::vec3 p = car->transform().position();
            const float covered = glm::length(p - checkFrom[i]);
            const bool onCourse = std::abs(p.y - gridHeight) < CourseSpan;
            if (!onCourse) offCourse += 1;
            if (covered >= DrivingMetres && onCourse)
                driving += 1;
            else
                std::fprintf(stderr, "%d cars: car %zu (%s) stopped at (%.1f, %.1f, %.1f), %.1f m in 5 s%s\n",
                             carCount, i, car->name.c_str(), p.x, p.y, p.z, covered,
                             onCourse ? "" : ", off the course");
        }
        std::filesystem::remove_all(folder);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cars"] = carCount;
    state.counters["frame_us"] = frameSeconds / frames * 1e6;
    state.counters["us_per_car"] = frameSeconds / frames * 1e6 / carCount;
    state.counters["in_race"] = inRace / runs;
    state.counters["driving"] = driving / runs;
    state.counters["off_course"] = offCourse / runs;
}
BENCHMARK(BM_RaceScaling)->Arg(3)->Arg(10)->Arg(20)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
