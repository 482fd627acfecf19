// The headless sweep: every level in both modes, with the real content, rules and physics.
//   highwire_sweep [--runs N] [--levels A-B] [--detail]
// For each level and mode: whether the autopilot finishes, its time left and stars, its place in the
// race mode; then, over N seeded races with the player's car left standing, how often each opponent
// finishes within the time limit.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "race/autopilot.h"
#include "race/level_handler.h"
#include "race/oponents.h"
#include "race/ui_manager.h"

namespace {

using namespace highwire;

constexpr double IntroSeconds = 9.5;

// One race in an engine of its own, with a data folder of its own.
class SweepRace {
  public:
    SweepRace(int mode, int level, std::uint32_t seed) : engine_(Config(seed)) {
        char pattern[] = "/tmp/highwire-sweep-XXXXXX";
        if (char* d = mkdtemp(pattern)) folder_ = d;
        GameOptions options;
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
        prefs.SetInt(keys::WeaponNo, 0);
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
    /// Race-clock seconds since GO.
    double RaceTime() { return engine_.time.time - IntroSeconds; }

  private:
    static hw::EngineConfig Config(std::uint32_t seed) {
        hw::EngineConfig c;
        c.seed = seed;
        return c;
    }
    hw::Engine engine_;
    std::string folder_;
};

struct PilotResult {
    bool finished = false;
    int secondsLeft = 0;
    int limit = 0;
    int stars = 0;
    int place = 0;
    int respawns = 0;
};

PilotResult RunAutopilot(int mode, int level, std::uint32_t seed) {
    SweepRace race(mode, level, seed);
    AutopilotSwitch::Of(race.engine()).SetOn(true);
    PilotResult r;
    r.limit = race.ui().leveltime;
    // Slow motion of the guided prompts stretches a run in real time; the cap is generous.
    const double cap = race.engine().time.unscaledTime + r.limit * 3.0 + 30.0;
    while (race.engine().time.unscaledTime < cap) {
        race.engine().Frame();
        if (race.Showing(race.ui().MissionClearDialog)) {
            r.finished = true;
            break;
        }
        if (race.Showing(race.ui().GameOverDialog)) break;
    }
    _UIManager& ui = race.ui();
    r.respawns = ui.lifecheck;
    if (r.finished) {
        r.secondsLeft = ui.tmreward;
        r.place = ui.PlayerPosint;
        const int t = r.secondsLeft, l = ui.leveltime;
        r.stars = t >= l * 40 / 100 ? 3 : t >= l * 30 / 100 ? 2 : 1;
    }
    return r;
}

struct OpponentResult {
    bool left = false, right = false;
    double leftTime = 0, rightTime = 0;
};

OpponentResult RunOpponents(int level, std::uint32_t seed) {
    SweepRace race(1, level, seed);
    OpponentResult r;
    _LevelHandler* setup = _LevelHandler::instance();
    const double end = IntroSeconds + race.ui().leveltime;
    while (race.engine().time.time < end && !(r.left && r.right)) {
        race.engine().Frame();
        auto crossed = [](const hw::Handle<hw::GameObject>& car) {
            const _Oponents* rules = car ? car->GetComponent<_Oponents>() : nullptr;
            return rules && rules->ClearCheck;
        };
        if (!r.left && crossed(setup->LeftSideOponet)) r.left = true, r.leftTime = race.RaceTime();
        if (!r.right && crossed(setup->RightSideOponent)) r.right = true, r.rightTime = race.RaceTime();
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10, first = 1, last = 12;
    bool detail = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (a == "--detail") {
            detail = true;
        } else if (a == "--levels" && i + 1 < argc && std::sscanf(argv[++i], "%d-%d", &first, &last) >= 1) {
            if (last < first) last = first;
        } else {
            std::fprintf(stderr, "usage: highwire_sweep [--runs N] [--levels A-B] [--detail]\n");
            return 2;
        }
    }
    hw::PlatformLog::SetQuiet(true);
    std::printf("%-6s | %-28s | %-34s | %s\n", "level", "solo: autopilot", "race: autopilot",
                "race: opponents finishing");
    bool allGood = true;
    for (int level = first; level <= last; ++level) {
        const PilotResult solo = RunAutopilot(0, level, 1);
        const PilotResult race = RunAutopilot(1, level, 1);
        int left = 0, right = 0;
        double leftTime = 0, rightTime = 0;
        for (int seed = 1; seed <= runs; ++seed) {
            const OpponentResult o = RunOpponents(level, static_cast<std::uint32_t>(seed));
            if (detail)
                std::printf("  level %d seed %d: left %s %.1f s, right %s %.1f s\n", level, seed,
                            o.left ? "finished" : "DNF", o.leftTime, o.right ? "finished" : "DNF",
                            o.rightTime);
            left += o.left;
            right += o.right;
            leftTime += o.left ? o.leftTime : 0;
            rightTime += o.right ? o.rightTime : 0;
        }
        auto pilot = [](const PilotResult& r, bool race) {
            char text[64];
            if (!r.finished)
                std::snprintf(text, sizeof text, "DID NOT FINISH (%d respawns)", r.respawns);
            else if (race)
                std::snprintf(text, sizeof text, "%3d/%3d s left, %d stars, place %d", r.secondsLeft, r.limit,
                              r.stars, r.place);
            else
                std::snprintf(text, sizeof text, "%3d/%3d s left, %d stars", r.secondsLeft, r.limit, r.stars);
            return std::string(text);
        };
        std::printf("%-6d | %-28s | %-34s | left %2d/%d (%.1f s), right %2d/%d (%.1f s)\n", level,
                    pilot(solo, false).c_str(), pilot(race, true).c_str(), left, runs,
                    left ? leftTime / left : 0.0, right, runs, right ? rightTime / right : 0.0);
        std::fflush(stdout);
        allGood =
            allGood && solo.finished && race.finished && left * 10 >= runs * 9 && right * 10 >= runs * 9;
    }
    return allGood ? 0 : 1;
}
