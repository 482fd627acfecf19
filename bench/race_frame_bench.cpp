// One headless race frame on the hardest level in the race mode (the player's car on the autopilot and
// both opponents driving, every rule of the scene running) against the raw physics step of the same
// world: the time Bullet's own step takes inside those very frames, in the same state.
//
// BM_RaceFrameVsBulletVehicles runs beside every race frame one step of the same level in raw Bullet with
// Bullet's own btRaycastVehicle driving the same three cars (bench/bullet_vehicle_reference.h): the
// ratio of the two is the frame's cost against what a user would build with Bullet's vehicle.
//
// The frame step is the fixed step, so every frame runs exactly one physics step. Only the driving part
// of the race is timed: the intro and count-down run outside the measurement, and a race that ends is
// loaded again, also outside it. The run is seeded, so every repetition drives the same race.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bullet_vehicle_reference.h"
#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/autopilot.h"
#include "race/level_handler.h"
#include "race/ui_manager.h"

namespace {

using namespace highwire;

constexpr int HardestLevel = 12;
constexpr float FrameStep = 0.02f;     // the fixed step
constexpr double IntroSeconds = 9.5;   // fly-over and count-down before GO
constexpr double SettleSeconds = 1.0;  // past GO, so the cars are under way

class Race {
  public:
    Race() : engine_(Config()) {
        hw::PlatformLog::SetQuiet(true);
        GameOptions options;
        options.settingOverrides = LoopbackAddresses();
        options.dataDir = folder_.string();
        std::string error;
        if (!SetUpGame(engine_, options, &error)) throw std::runtime_error(error);
        auto& prefs = *engine_.GetService<hw::PrefStore>();
        RunFirstRunInitialisation(prefs);
        prefs.SetInt(keys::Mode, 1);
        prefs.SetInt(keys::LevelNo, HardestLevel);
        prefs.SetInt(keys::UnlockLevel, HardestLevel);
        prefs.SetInt(keys::OneTimeTutorial, 1);
        AutopilotSwitch::Of(engine_).SetOn(true);
    }
    ~Race() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// A new race, run to just past GO.
    [[gnu::noinline]] void Start() {  // kept out of line so a profile can tell its frames from the timed ones
        engine_.LoadSceneNow("GamePlay");
        const double go = engine_.time.time + IntroSeconds + SettleSeconds;
        while (engine_.time.time < go) engine_.Frame();
        if (!_LevelHandler::instance() || !_LevelHandler::instance()->SpawnCar)
            throw std::runtime_error("the race has no player car");
        startTime_ = engine_.time.time;
    }
    /// Over when a result screen shows, or past the level's time limit whatever shows.
    bool Over() {
        _UIManager* ui = _UIManager::instance();
        if (!ui) return true;
        auto showing = [](const hw::Handle<hw::GameObject>& o) { return o && o->activeInHierarchy(); };
        return showing(ui->MissionClearDialog) || showing(ui->GameOverDialog) ||
               engine_.time.time - startTime_ > ui->leveltime;
    }

    hw::Engine& engine() { return engine_; }
    hw::PhysicsWorld& physics() { return hw::PhysicsWorld::Of(engine_); }

  private:
    static hw::EngineConfig Config() {
        hw::EngineConfig c;
        c.headlessStep = FrameStep;
        c.seed = 1;
        return c;
    }
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("hw_race_frame_bench_" + std::to_string(::getpid()));
    hw::Engine engine_;
    double startTime_ = 0;
};

void BM_RaceFrame(benchmark::State& state) {
    Race race;
    race.Start();
    double frames = 0, frameSeconds = 0, bulletSeconds = 0, physicsSeconds = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        if (race.Over()) race.Start();  // outside the clock: manual time counts only the frame below
        const auto stepsBefore = race.physics().stepCount();
        const auto before = race.physics().stepTimes();
        const auto start = std::chrono::steady_clock::now();
        race.engine().Frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto after = race.physics().stepTimes();
        state.SetIterationTime(seconds);
        frames += 1;
        frameSeconds += seconds;
        bulletSeconds += after.bullet - before.bullet;
        physicsSeconds += after.total - before.total;
        steps += race.physics().stepCount() - stepsBefore;
    }
    state.counters["steps_per_frame"] = steps / frames;
    state.counters["scale"] = race.engine().time.timeScale;
    state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
    state.counters["physics_layer_us"] = physicsSeconds / frames * 1e6;
    state.counters["frame_us"] = frameSeconds / frames * 1e6;
    state.counters["frame_per_bullet"] = bulletSeconds > 0 ? frameSeconds / bulletSeconds : 0;
}
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_RaceFrameVsBulletVehicles(benchmark::State& state) {
    Race race;
    race.Start();
    auto reference = std::make_unique<BulletVehicleReference>(race.engine());
    BulletVehicleReference::Figures driven;
    auto account = [&driven](const BulletVehicleReference& r) {
        const auto f = r.figures();
        driven.seconds += f.seconds;
        driven.pathMetres += f.pathMetres;
        driven.respawns += f.respawns;
        driven.laps += f.laps;
        driven.meanSpeed += f.meanSpeed * f.seconds;
        driven.cars = f.cars;
        driven.staticColliders = f.staticColliders;
        driven.triggers = f.triggers;
        driven.kinematicBodies = f.kinematicBodies;
    };
    // Our cars' speeds, for comparison with the reference's.
    std::vector<hw::Handle<VehicleController>> cars;
    auto findCars = [&] {
        cars.clear();
        race.engine().VisitObjects([&](hw::GameObject& o) {
            if (auto* vc = o.GetComponent<VehicleController>(); vc && o.activeInHierarchy())
                cars.push_back(vc);
        });
    };
    findCars();
    double ourSpeedSum = 0;
    long ourSamples = 0;
    double ours = 0, theirs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (race.Over()) {  // outside the clock
            account(*reference);
            race.Start();
            reference = std::make_unique<BulletVehicleReference>(race.engine());
            findCars();
        }
        const auto t0 = Clock::now();
        race.engine().Frame();
        const auto t1 = Clock::now();
        reference->Step(FrameStep);
        const auto t2 = Clock::now();
        const double frame = std::chrono::duration<double>(t1 - t0).count();
        ours += frame;
        theirs += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(frame);
        for (const auto& car : cars)
            if (VehicleController* vc = car.get()) {
                ourSpeedSum += vc->SpeedKmh();
                ++ourSamples;
            }
    }
    account(*reference);
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = ours / n * 1e6;
    state.counters["bullet_vehicle_us"] = theirs / n * 1e6;
    state.counters["frame_per_bullet_vehicle"] = theirs > 0 ? ours / theirs : 0;
    // The reference really drives the course: its speed, the path it covers and how often a car was put back.
    state.counters["ref_cars"] = driven.cars;
    state.counters["ref_static"] = driven.staticColliders;
    state.counters["ref_triggers"] = driven.triggers;
    state.counters["ref_kinematic"] = driven.kinematicBodies;
    state.counters["our_kmh"] = ourSamples ? ourSpeedSum / static_cast<double>(ourSamples) : 0;
    state.counters["ref_kmh"] = driven.seconds > 0 ? driven.meanSpeed / driven.seconds * 3.6 : 0;
    state.counters["ref_path_m_per_car_s"] =
        driven.seconds > 0 && driven.cars ? driven.pathMetres / driven.seconds / driven.cars : 0;
    state.counters["ref_respawns_per_min"] = driven.seconds > 0 ? driven.respawns / driven.seconds * 60 : 0;
    state.counters["ref_courses_per_min"] = driven.seconds > 0 ? driven.laps / driven.seconds * 60 : 0;
}
BENCHMARK(BM_RaceFrameVsBulletVehicles)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
