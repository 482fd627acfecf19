// The headless sweep: every level in both modes, with the real content, rules and physics.
//   highwire_sweep [--runs N] [--levels A-B] [--detail] [--trace] [--states]
//   highwire_sweep --seeds N [--levels A-B]: N seeded race-mode runs per level with the autopilot;
//   every run must end (results or failed screen) within the intro, the limit and the finish sequence.
// For each level and mode, two drivers of the first car: the naive one (full gas, no brake, keys fully
// left or right) and the autopilot; whether each finishes, its share of the time left, stars, cars
// lost and place in the race mode; whether the fastest car in an expert's hands (the autopilot as a
// skilled player, Autopilot::SetExpert) earns 3 stars; and the autopilot's places over N seeded races;
// with --detail, where each car was lost; with --trace, only the autopilot and the expert, with the
// race time and speed at every piece; with --states, after each run a hash of every car's position and
// velocity bits at every frame (a change to the physics or the drivers that should change nothing must
// leave every hash as it was). Exits 1 when the levels miss the difficulty curve.
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/game_setup.h"
#include "content/track/course_layout.h"
#include "content/track/level_builder.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/autopilot.h"
#include "race/oponents.h"
#include "race/ui_manager.h"

namespace {

using namespace highwire;

constexpr double IntroSeconds = 9.5;

// One race in an engine of its own, with a data folder of its own.
class SweepRace {
  public:
    SweepRace(int mode, int level, std::uint32_t seed, int car) : engine_(Config(seed)) {
        char pattern[] = "/tmp/highwire-sweep-XXXXXX";
        if (char* d = mkdtemp(pattern)) folder_ = d;
        GameOptions options;
        options.settingOverrides = LoopbackAddresses();
        options.dataDir = folder_;
        std::string error;
        if (!SetUpGame(engine_, options, &error)) {
            std::fprintf(stderr, "highwire_sweep: %s\n", error.c_str());
            std::exit(1);
        }
        hw::PrefStore& prefs = *engine_.GetService<hw::PrefStore>();
        prefs.SetInt(keys::Onetime, 1);
        prefs.SetInt(keys::UnlockLevel, 1);
        prefs.SetInt(keys::UnlockLevelSingle, 1);
        prefs.SetInt(keys::Mode, mode);
        prefs.SetInt(keys::LevelNo, level);
        prefs.SetInt(keys::LevelNoSingle, level);
        prefs.SetInt(keys::WeaponNo, car);
        prefs.SetInt(keys::OneTimeTutorial, level == 1 ? 0 : 1);
        engine_.LoadSceneNow("GamePlay");
        engine_.Frame();
    }
    ~SweepRace() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    hw::Engine& engine() { return engine_; }
    _UIManager& ui() { return *_UIManager::instance(); }
    bool Showing(const hw::Handle<hw::GameObject>& o) { return o && o->activeInHierarchy(); }
    /// Seconds since GO (negative before it).
    double RaceTime() {
        if (goAt_ < 0 && !ui().CountDown.empty() && Showing(ui().CountDown[0])) goAt_ = engine_.time.time;
        return goAt_ < 0 ? -1.0 : engine_.time.time - goAt_;
    }

  private:
    static hw::EngineConfig Config(std::uint32_t seed) {
        hw::EngineConfig c;
        c.seed = seed;
        return c;
    }
    hw::Engine engine_;
    std::string folder_;
    double goAt_ = -1.0;
};

// The expert is the autopilot as a skilled player (Autopilot::SetExpert): it skips the intro, dares in
// curves what the best opponents dare and times the hazards instead of crawling up to them.
enum class Driver { Naive, Autopilot, Expert };

struct PilotResult {
    bool finished = false;
    int secondsLeft = 0;
    int limit = 0;
    int stars = 0;
    int place = 0;
    int livesLost = 0;
};

bool detail = false;
bool trace = false;
bool states = false;

/// Folds the bits of every active car's position and velocity into an FNV-1a hash.
void FoldCars(hw::Engine& engine, std::uint64_t& hash) {
    auto fold = [&hash](const glm::vec3& v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    };
    for (VehicleController* car : engine.FindObjectsOfType<VehicleController>())
        if (hw::Rigidbody* body = car->body()) {
            fold(car->transform().position());
            fold(body->velocity());
        }
}

/// The piece of the running level at a distance along its centre line, as "pieces[i] (type)".
std::string PieceAt(hw::Engine& engine, float distance) {
    for (LevelBuilder* b : engine.FindObjectsOfType<LevelBuilder>()) {
        if (!b->built()) continue;
        const CourseLayout course = LayOutCourse(b->level());
        for (size_t i = 0; i < course.pieces.size(); ++i)
            if (distance < course.pieces[i].end.distance)
                return "pieces[" + std::to_string(i) + "] (" + PieceTypeName(b->level().pieces[i].type) + ")";
    }
    return "past the finish";
}

/// With --trace: the race time, distance and speed of the car as it enters a piece, and where the
/// opponents are then (their car, distance along their lane and speed).
void TracePiece(SweepRace& race, hw::GameObject* car, std::string& lastPiece) {
    auto* pilot = car ? car->GetComponent<Autopilot>() : nullptr;
    if (!pilot || race.RaceTime() < 0) return;
    const std::string piece = PieceAt(race.engine(), pilot->distance());
    if (piece == lastPiece) return;
    lastPiece = piece;
    auto* v = car->GetComponent<VehicleController>();
    std::printf("    %6.1f s %6.0f m %5.1f m/s %-22s", race.RaceTime(), pilot->distance(),
                v ? v->ForwardSpeed() : 0.0f, piece.c_str());
    for (_Oponents* o : race.engine().FindObjectsOfType<_Oponents>()) {
        auto* d = o->GetComponent<AiDriver>();
        auto* c = o->GetComponent<VehicleController>();
        if (d && c)
            std::printf(" | %s %5.0f m %4.1f m/s", o->gameObject().name.c_str(), d->travelled(),
                        c->ForwardSpeed());
    }
    std::printf("\n");
}

PilotResult RunPilot(Driver driver, int mode, int level, std::uint32_t seed, int car = 0) {
    SweepRace race(mode, level, seed, car);
    AutopilotSwitch& pilot = AutopilotSwitch::Of(race.engine());
    pilot.SetNaive(driver == Driver::Naive);
    pilot.SetExpert(driver == Driver::Expert);
    pilot.SetOn(true);
    PilotResult r;
    r.limit = race.ui().leveltime;
    // Slow motion of the guided prompts stretches a run in real time; the cap is generous.
    const double cap = race.engine().time.unscaledTime + r.limit * 3.0 + 30.0;
    float lastDistance = 0.0f;
    int losses = 0;
    std::string lastPiece;
    std::uint64_t hash = 14695981039346656037ull;
    while (race.engine().time.unscaledTime < cap) {
        race.engine().Frame();
        if (states) FoldCars(race.engine(), hash);
        if (trace) TracePiece(race, pilot.car(), lastPiece);
        if (detail) {
            _UIManager& ui = race.ui();
            const int lost =
                ui.lifecheck + (race.Showing(ui.ReviveDialog) || race.Showing(ui.GameOverDialog));
            if (lost > losses)
                std::printf("  level %d %s %s: car lost at %.0f m, %s\n", level, mode ? "race" : "solo",
                            driver == Driver::Naive    ? "naive"
                            : driver == Driver::Expert ? "expert"
                                                       : "autopilot",
                            lastDistance, PieceAt(race.engine(), lastDistance).c_str());
            losses = std::max(losses, lost);
            if (hw::GameObject* now = pilot.car())
                if (auto* a = now->GetComponent<Autopilot>()) lastDistance = a->distance();
        }
        if (race.Showing(race.ui().MissionClearDialog)) {
            r.finished = true;
            break;
        }
        if (race.Showing(race.ui().GameOverDialog)) break;
    }
    if (states)
        std::printf("  states level %d %s %s seed %u: %016" PRIx64 "\n", level, mode ? "race" : "solo",
                    driver == Driver::Naive    ? "naive"
                    : driver == Driver::Expert ? "expert"
                                               : "autopilot",
                    seed, hash);
    _UIManager& ui = race.ui();
    // Every respawn followed a lost car; a run that failed with time on the clock lost one more.
    r.livesLost = ui.lifecheck + (!r.finished && ui.timeint > 0 ? 1 : 0);
    if (r.finished) {
        r.secondsLeft = ui.tmreward;
        r.place = ui.PlayerPosint;
        const int t = r.secondsLeft, l = ui.leveltime;
        r.stars = t >= l * 40 / 100 ? 3 : t >= l * 30 / 100 ? 2 : 1;
    }
    return r;
}

std::string Describe(const PilotResult& r, bool race) {
    char text[96];
    if (!r.finished)
        std::snprintf(text, sizeof text, "FAILED, %d lost", r.livesLost);
    else if (race)
        std::snprintf(text, sizeof text, "%3d%% left, %d*, %d lost, P%d", r.secondsLeft * 100 / r.limit,
                      r.stars, r.livesLost, r.place);
    else
        std::snprintf(text, sizeof text, "%3d%% left, %d*, %d lost", r.secondsLeft * 100 / r.limit, r.stars,
                      r.livesLost);
    return text;
}

// Seconds from the scene start within which a run must be over: the intro, the limit, the finish
// sequence (2.7 s to the podium, 6 s more to the results) and, for a wreck in the last moment, its slow
// motion, the 3 s to the offer and the revive offer's 5 s.
double EndBound(int limit) {
    return IntroSeconds + limit + 8.7 + 3.0 + 3.0 + 5.0;
}

struct SeededEnd {
    bool ended = false, finished = false;
    double at = 0;  // seconds of game time from the scene start
};

SeededEnd RunSeeded(int level, std::uint32_t seed, double cap) {
    SweepRace race(1, level, seed, 0);
    AutopilotSwitch::Of(race.engine()).SetOn(true);
    SeededEnd e;
    while (race.engine().time.time < cap) {
        race.engine().Frame();
        const bool won = race.Showing(race.ui().MissionClearDialog);
        if (won || race.Showing(race.ui().GameOverDialog)) {
            e.ended = true;
            e.finished = won;
            e.at = race.engine().time.time;
            break;
        }
    }
    return e;
}

// Every race level with the autopilot over `seeds` seeds: every run must end, and in time.
bool SweepSeeds(int first, int last, int seeds) {
    std::printf("%-5s | %-5s | %-8s | %-6s | %-20s | %s\n", "level", "limit", "finished", "failed",
                "end s, median / max", "bound s");
    bool allEnded = true;
    for (int level = first; level <= last; ++level) {
        int limit = 0;
        {
            SweepRace probe(1, level, 1, 0);
            limit = probe.ui().leveltime;
        }
        const double bound = EndBound(limit);
        std::vector<double> ends;
        int finished = 0, failed = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const SeededEnd e = RunSeeded(level, static_cast<std::uint32_t>(seed), bound + 120.0);
            if (!e.ended)
                std::printf("  level %d seed %d: DID NOT END\n", level, seed);
            else if (e.at > bound)
                std::printf("  level %d seed %d: ended late, at %.1f s\n", level, seed, e.at);
            allEnded = allEnded && e.ended && e.at <= bound;
            if (!e.ended) continue;
            ends.push_back(e.at);
            (e.finished ? finished : failed) += 1;
        }
        std::sort(ends.begin(), ends.end());
        const double median = ends.empty() ? 0 : ends[ends.size() / 2];
        const double longest = ends.empty() ? 0 : ends.back();
        std::printf("%-5d | %5d | %8d | %6d | %8.1f / %-9.1f | %.1f\n", level, limit, finished, failed,
                    median, longest, bound);
        std::fflush(stdout);
    }
    return allEnded;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10, first = 1, last = 12, seeds = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (a == "--seeds" && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
        } else if (a == "--detail") {
            detail = true;
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--states") {
            states = true;
        } else if (a == "--levels" && i + 1 < argc && std::sscanf(argv[++i], "%d-%d", &first, &last) >= 1) {
            if (last < first) last = first;
        } else {
            std::fprintf(stderr,
                         "usage: highwire_sweep [--runs N] [--levels A-B] [--detail] [--trace] [--states] "
                         "[--seeds N]\n");
            return 2;
        }
    }
    hw::PlatformLog::SetQuiet(true);
    if (seeds > 0) return SweepSeeds(first, last, seeds) ? 0 : 1;
    const int bestCar = 9;
    if (trace) {
        for (int level = first; level <= last; ++level)
            for (int mode = 0; mode <= 1; ++mode) {
                std::printf("level %d %s autopilot:\n", level, mode ? "race" : "solo");
                std::printf("  %s\n", Describe(RunPilot(Driver::Autopilot, mode, level, 1), mode).c_str());
                std::printf("level %d %s expert:\n", level, mode ? "race" : "solo");
                std::printf("  %s\n",
                            Describe(RunPilot(Driver::Expert, mode, level, 1, bestCar), mode).c_str());
            }
        return 0;
    }
    std::printf("%-5s | %-4s | %-30s | %-30s | %-15s | %s\n", "level", "mode", "naive driver", "autopilot",
                "expert, best car", "autopilot places over seeds");
    int autopilotFailed = 0, naiveEarlyFailed = 0, naiveLateFinished = 0, noThreeStars = 0;
    for (int level = first; level <= last; ++level) {
        for (int mode = 0; mode <= 1; ++mode) {
            const bool race = mode == 1;
            const PilotResult naive = RunPilot(Driver::Naive, mode, level, 1);
            const PilotResult pilot = RunPilot(Driver::Autopilot, mode, level, 1);
            // The fastest car of the garage in an expert's hands: whether 3 stars are within reach.
            const PilotResult best = RunPilot(Driver::Expert, mode, level, 1, bestCar);
            std::string places = "-";
            if (race) {
                int count[4] = {0, 0, 0, 0};
                for (int seed = 1; seed <= runs; ++seed) {
                    const PilotResult r =
                        RunPilot(Driver::Autopilot, 1, level, static_cast<std::uint32_t>(seed));
                    ++count[r.finished ? std::clamp(r.place, 1, 3) : 0];
                }
                char text[64];
                std::snprintf(text, sizeof text, "1st %d, 2nd %d, 3rd %d, failed %d", count[1], count[2],
                              count[3], count[0]);
                places = text;
            }
            char bestText[32];
            if (best.finished)
                std::snprintf(bestText, sizeof bestText, "%3d%% left, %d*",
                              best.secondsLeft * 100 / best.limit, best.stars);
            else
                std::snprintf(bestText, sizeof bestText, "FAILED");
            std::printf("%-5d | %-4s | %-30s | %-30s | %-15s | %s\n", level, race ? "race" : "solo",
                        Describe(naive, race).c_str(), Describe(pilot, race).c_str(), bestText,
                        places.c_str());
            std::fflush(stdout);
            autopilotFailed += !pilot.finished;
            if (level <= 3) naiveEarlyFailed += !naive.finished;
            if (level >= 7) naiveLateFinished += naive.finished;
            noThreeStars += std::max({naive.stars, pilot.stars, best.stars}) < 3;
        }
    }
    // The difficulty curve the levels are tuned to.
    const int lateLevels = std::max(0, last - std::max(first, 7) + 1);
    const bool good = autopilotFailed == 0 && naiveEarlyFailed == 0 && noThreeStars == 0 &&
                      (lateLevels < 6 || naiveLateFinished <= 2 * (lateLevels - 4));
    std::printf(
        "autopilot failed %d; naive failed %d of levels 1-3 and finished %d of %d runs on levels 7-12; "
        "%d runs without 3 stars in reach\n",
        autopilotFailed, naiveEarlyFailed, naiveLateFinished, 2 * lateLevels, noThreeStars);
    return good ? 0 : 1;
}
