/*
 * Reduces a run to a JSON value that can be compared for equality. FinishWatch counts render
 * stages and keeps the first one in which the player's ClearCheck is set; RunResult combines that
 * with the saved coins, the race screen's values and the cars' poses. It reads live objects, so it
 * has to be called while the final scene still stands.
 */
#include "content/replay/run_result.h"

#include <bit>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "menu/saved_state.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/player.h"
#include "race/ui_manager.h"

namespace highwire {

using nlohmann::json;

FinishWatch::FinishWatch(hw::Engine& engine) : engine_(engine) {
    system_ = engine_.AddSystem(hw::Stage::Render, [this](float) {
        ++frames_;
        const _Player* player = _Player::instance();
        // Zero in frame_ stands for "not finished". Since frames_ is raised first, even a finish
        // in the very first frame stores 1, and later changes of ClearCheck alter nothing.
        if (frame_ == 0 && player && player->ClearCheck) {
            frame_ = frames_;
            gameTime_ = engine_.time.time;
        }
    });
}

FinishWatch::~FinishWatch() {
    engine_.RemoveSystem(system_);
}

namespace {

// An empty handle counts as not showing, and so does a dialog that is active itself under an
// inactive parent.
bool Showing(const hw::Handle<hw::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Writes each float as eight hex digits of its bit pattern, so 1.0 becomes 3f800000. This also
// separates 0.0 from -0.0 (80000000), which compare equal as numbers.
std::string Hex(const float* values, int count) {
    std::string out;
    char word[9];
    for (int i = 0; i < count; ++i) {
        std::snprintf(word, sizeof word, "%08x", std::bit_cast<std::uint32_t>(values[i]));
        out += word;
    }
    return out;
}

}  // namespace

json RunResult(hw::Engine& engine, const FinishWatch& finish, std::size_t frames) {
    json r;
    r["frames"] = frames;
    r["scene"] = engine.activeSceneName();
    r["coins"] = SavedState::Of(engine).Coins();
    r["finish"] = finish.frame() ? json{{"frame", finish.frame()}, {"gameTime", finish.gameTime()}} : json();
    if (const _UIManager* ui = _UIManager::instance()) {
        r["race"] = {{"clock", ui->time},
                     {"secondsLeft", ui->timeint},
                     {"timeBonus", ui->tmreward},
                     {"gifts", ui->CoinsGetWithchest},
                     {"reward", ui->CoinsCalculation},
                     {"respawns", ui->lifecheck},
                     {"cleared", Showing(ui->MissionClearDialog)},
                     {"failed", Showing(ui->GameOverDialog)},
                     {"podium",
                      {{"player", ui->PlayerPosint},
                       {"left", ui->leftsidecarPosiIndex},
                       {"right", ui->RightsidecarPosiIndex}}}};
    } else {
        r["race"] = json();
    }
    json cars = json::array();
    // JSON arrays compare in order, so two runs match only if the cars are also found in the same
    // sequence.
    for (VehicleController* car : engine.FindObjectsOfType<VehicleController>(true)) {
        const glm::vec3 p = car->gameObject().transform().position();
        const glm::quat q = car->gameObject().transform().rotation();
        const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        cars.push_back({{"path", car->gameObject().Path()},
                        {"position", {p.x, p.y, p.z}},
                        {"rotation", {q.x, q.y, q.z, q.w}},
                        {"bits", Hex(values, 7)}});
    }
    r["cars"] = std::move(cars);
    return r;
}

}  // namespace highwire
