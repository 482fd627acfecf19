/*
 * Prepares the race scene and puts the player's car back after it is lost. Awake settles one
 * playable level number, switches that level on and then spawns cars at the tagged points; the
 * race mode adds two opponents and a path for the left one. SpawnPlayer uses the same spawning
 * step at a checkpoint and also advances the respawn counter shown by the UI. Indices into the
 * level and car lists go through ClampedIndex, so a number without an entry falls back to a
 * neighbouring one.
 */
#include "race/level_handler.h"

#include <algorithm>
#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/oponents.h"
#include "race/ui_manager.h"

namespace highwire {

_LevelHandler* _LevelHandler::instance() {
    return hw::Engine::Current().GetInstance<_LevelHandler>();
}

int _LevelHandler::SettleLevel(int saved, int levelCount) {
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs ordered bounds.
    // With 20 levels a saved 0 becomes 1 and a saved 25 becomes 20.
    const int level = std::clamp(saved, 1, std::max(levelCount, 1));
    if (level != saved)
        hw::LogWarning("_LevelHandler: there is no level " + std::to_string(saved) + "; playing level " +
                       std::to_string(level));
    return level;
}

// Callers must test for -1 before indexing. With 8 entries, index 11 becomes 7 and -2 becomes 0,
// each with a warning.
int _LevelHandler::ClampedIndex(int index, size_t size, const char* what) {
    if (size == 0) {
        hw::LogError(std::string("_LevelHandler: ") + what + " is empty");
        return -1;
    }
    const int last = static_cast<int>(size) - 1;
    const int clamped = std::clamp(index, 0, last);
    if (clamped != index)
        hw::LogWarning(std::string("_LevelHandler: ") + what + " has no entry " + std::to_string(index) +
                       "; using entry " + std::to_string(clamped));
    return clamped;
}

void _LevelHandler::Awake() {
    engine().SetInstance(this);
    const SavedState saved = SavedState::Of(engine());
    const bool raceMode = saved.RaceMode();

    // Built, timed and paid by this one number, whatever the saved one was.
    const int levelCount = Levels.empty() ? LevelCount : static_cast<int>(Levels.size());
    // Levels are numbered from 1 and the list from 0, hence the minus one below. With an empty
    // list the number is still settled against LevelCount, but the index is -1 and no level is
    // switched on.
    PlayedLevel = SettleLevel(saved.SavedLevel(), levelCount);
    const int level = ClampedIndex(PlayedLevel - 1, Levels.size(), "Levels");
    if (level >= 0) {
        if (auto* root = Levels[level].get())
            root->SetActive(true);
        else
            hw::LogError("_LevelHandler: level " + std::to_string(level + 1) + " is missing from the scene");
    }

    // The level is switched on before this search because the spawn points belong to it.
    PlayerPos = engine().FindWithTag("PlayerPos");
    if (auto* start = PlayerPos.get())
        SpawnCar = SpawnPlayerCar(*start);
    else
        hw::LogError("_LevelHandler: the level has no object tagged PlayerPos");

    // Outside the race mode the opponent handles stay empty, and LivePlace then reports no place.
    if (raceMode) {
        // The upper end is exclusive, so 0 to 9 can come up. The two draws are independent and may
        // pick the same car.
        LeftSideOponetIndex = engine().random().Range(0, 10);
        RightSideOponentIndex = engine().random().Range(0, 10);
        LiftsideAICar = engine().FindWithTag("LeftSidePos");
        RightSideAICar = engine().FindWithTag("RightSidePos");
        if (auto* left = LiftsideAICar.get())
            LeftSideOponet = SpawnOpponent(LeftSideOponetIndex, *left);
        else
            hw::LogError("_LevelHandler: the level has no object tagged LeftSidePos");
        if (auto* right = RightSideAICar.get())
            RightSideOponent = SpawnOpponent(RightSideOponentIndex, *right);
        else
            hw::LogError("_LevelHandler: the level has no object tagged RightSidePos");
        // Both sides spawn from the same AICar list, so the side has to be marked on the spawned
        // car.
        if (auto* right = RightSideOponent.get())
            if (auto* rules = right->GetComponent<_Oponents>()) rules->LeftRightSideCheck = true;
        // Must follow the spawning of the left opponent, whose driver receives the path.
        GiveLeftPath();
    }

    const int r = engine().random().Range(0, 7);
    // Consecutive numbers keep the three distinct: a draw of 4 gives 4, 5 and 6. The highest draw
    // is 6, so the largest index is 8.
    Chr1index = r;
    Chr2index = r + 1;
    Chr3index = r + 2;

    // The handle is taken before the object is switched off, so later code can reach it without
    // another search.
    EndSceneObj = engine().FindWithTag("EndScene");
    if (auto* end = EndSceneObj.get()) end->SetActive(false);
    Confettiparticle = engine().FindWithTag("Confetti");
    if (auto* confetti = Confettiparticle.get()) confetti->SetActive(false);

    if (saved.GetInt(keys::LevelNoSingle) == 1)
        if (auto* car = SpawnCar.get()) LockTurning(*car);
}

// Reads the saved car number at each call and returns null when there are no car templates. It
// does not touch SpawnCar; the callers store the result.
hw::GameObject* _LevelHandler::SpawnPlayerCar(const hw::GameObject& at) {
    const int car =
        ClampedIndex(SavedState::Of(engine()).GetInt(keys::WeaponNo), CarPrefab.size(), "CarPrefab");
    if (car < 0) return nullptr;
    return &engine().Instantiate(CarPrefab[car], at.transform().position(), at.transform().rotation());
}

hw::GameObject* _LevelHandler::SpawnOpponent(int index, const hw::GameObject& at) {
    const int entry = ClampedIndex(index, AICar.size(), "AICar");
    if (entry < 0) return nullptr;
    return &engine().Instantiate(AICar[entry], at.transform().position(), at.transform().rotation());
}

// Does nothing without a left opponent that has a driver. If the path is missing, the driver's
// Path is left as it was.
void _LevelHandler::GiveLeftPath() {
    auto* opponent = LeftSideOponet.get();
    auto* driver = opponent ? opponent->GetComponent<AiDriver>() : nullptr;
    if (!driver) return;
    auto* pathObject = engine().FindWithTag("LeftWayPoint");
    auto* path = pathObject ? pathObject->GetComponent<WaypointPath>() : nullptr;
    if (!path) {
        hw::LogWarning(
            "_LevelHandler: the level has no path tagged LeftWayPoint; the left opponent picks one");
        return;
    }
    driver->Path = path;
}

// The flag is added to the constraints the body already has. It belongs to one spawned car, so
// each respawn has to set it again.
void _LevelHandler::LockTurning(hw::GameObject& car) const {
    if (auto* body = car.GetComponent<hw::Rigidbody>())
        body->constraints = body->constraints | hw::RigidbodyConstraints::FreezeRotationY;
}

void _LevelHandler::SpawnPlayer() {
    // The counter moves before a place is found, so even a respawn that fails below uses one up.
    // With lifecheck at 0 the label shows 1/2 and the button stays usable unless ReSpawnBtnCheck
    // is already set; the next call shows 2/2, sets both flags and disables the button.
    if (auto* ui = _UIManager::instance()) {
        auto* label = ui->RespawnLife.get();
        auto* button = ui->RespawnBtn.get();
        if (ui->lifecheck <= 0) {
            if (label) label->text = "1/2";
        } else {
            ui->ReSpawnBtnCheck = true;
            if (button) button->interactable = false;
            if (label) label->text = "2/2";
            Givelifecheck = true;
        }
        ui->lifecheck += 1;
        if (!ui->ReSpawnBtnCheck && button) button->interactable = true;
    }
    hw::GameObject* at = PlayerLastCheckpoint.get();
    if (!at) {
        hw::LogWarning("_LevelHandler: no checkpoint passed or preset; respawning at the start");
        at = PlayerPos.get();
    }
    if (!at) {
        hw::LogError("_LevelHandler: nowhere to respawn the car");
        return;
    }
    // SpawnCar refers to the new car from here on, so a caller that still has to remove the old
    // one needs its own reference to it.
    SpawnCar = SpawnPlayerCar(*at);
    if (SavedState::Of(engine()).GetInt(keys::LevelNoSingle) == 1)
        if (auto* car = SpawnCar.get()) LockTurning(*car);
}

// Empty handles and cars without a controller are skipped, so the call has no effect when no
// opponents were spawned.
void _LevelHandler::UnFreezeAICar() {
    for (const auto* opponent : {&LeftSideOponet, &RightSideOponent})
        if (auto* car = opponent->get())
            if (auto* controller = car->GetComponent<VehicleController>()) controller->ControlEnabled = true;
}

void _LevelHandler::Inspect(hw::Inspector& in) const {
    in("CarPrefab", CarPrefab);
    in("AICar", AICar);
    in("Levels", Levels);
    in("LevelTimer", LevelTimer);
    in("DestroyCarPrefab", DestroyCarPrefab);
    in("PickCheckPoint", PickCheckPoint);
    in("PlayedLevel", PlayedLevel);
    in("PlayerPos", PlayerPos);
    in("LiftsideAICar", LiftsideAICar);
    in("RightSideAICar", RightSideAICar);
    in("LeftSideOponet", LeftSideOponet);
    in("RightSideOponent", RightSideOponent);
    in("LeftSideOponetIndex", LeftSideOponetIndex);
    in("RightSideOponentIndex", RightSideOponentIndex);
    in("Chr1index", Chr1index);
    in("Chr2index", Chr2index);
    in("Chr3index", Chr3index);
    in("EndSceneObj", EndSceneObj);
    in("Confettiparticle", Confettiparticle);
    in("PlayerLastCheckpoint", PlayerLastCheckpoint);
    in("Givelifecheck", Givelifecheck);
    in("SpawnCar", SpawnCar);
}

}  // namespace highwire
