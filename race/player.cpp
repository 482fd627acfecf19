/*
 * Turns what the player's car touches into changes of the race: the tag of the trigger selects one
 * branch, and a "Hurdles" collision is a crash. A crash destroys the car, a fall leads to a free
 * respawn or to the revive and game-over path, and the finish starts a chain of delayed calls.
 * State that must outlast one car, such as the last checkpoint and the used free life, is kept on
 * the level set-up, while gone_ and ClearCheck belong to this car alone.
 */
#include "race/player.h"

#include <string>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/car_positions.h"
#include "race/level_handler.h"
#include "race/ui_manager.h"

namespace highwire {

namespace {
void SetActive(const hw::Handle<hw::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

void SetChildActive(const hw::Handle<hw::GameObject>& parent, size_t child, bool active) {
    if (auto* p = parent.get())
        if (auto* c = p->GetChild(child)) c->SetActive(active);
}

// Switches only the camera component, so the object that carries it stays active.
void EnableCamera(hw::GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* camera = object->GetComponent<hw::Camera>()) camera->SetEnabled(enabled);
}

}  // namespace

_Player* _Player::instance() {
    return hw::Engine::Current().GetInstance<_Player>();
}

hw::Rigidbody* _Player::body() const {
    return GetComponent<hw::Rigidbody>();
}

void _Player::Start() {
    // Registered before the early returns below, so instance() finds this car even when there is
    // no UI or end scene.
    engine().SetInstance(this);
    auto* ui = _UIManager::instance();
    if (!ui) return;
    ui->BrakeMat = BrakeMats;
    auto* setup = _LevelHandler::instance();
    auto* end = setup ? setup->EndSceneObj.get() : nullptr;
    if (!end) return;
    // Places 1 to 3 are used directly as indices, hence four entries; entry 0 is not filled here.
    // Place 1 comes from child 2 of the end scene and place 3 from child 4.
    if (ui->CarPosition.size() < 4) ui->CarPosition.resize(4);
    for (size_t place = 1; place <= 3; ++place) {
        auto* child = end->GetChild(place + 1);
        ui->CarPosition[place] = child ? child->GetComponent<CarPositions>() : nullptr;
    }
}

void _Player::OnCollisionEnter(const hw::Collision& collision) {
    // gone_ is shared with Fall, so a car that has begun to fall cannot also crash, and several
    // contacts count as one crash.
    if (collision.tag != "Hurdles" || gone_) return;
    gone_ = true;
    if (auto* ui = _UIManager::instance()) {
        if (auto* button = ui->RespawnBtn.get()) button->interactable = false;
        SetActive(ui->SpeedParticles, false);
    }
    SetActive(DestroyCar, true);
    engine().Destroy(&gameObject());
}

void _Player::OnTriggerEnter(hw::Collider& other) {
    hw::GameObject& trigger = other.gameObject();
    const std::string& tag = trigger.tag();
    auto* ui = _UIManager::instance();
    auto* setup = _LevelHandler::instance();

    if (tag == "NosTutorial") {
        if (ui) ui->NosTutorial();
        trigger.SetActive(false);
    } else if (tag == "SlideTutorial") {
        Invoke(&_Player::SliderTutorialWait, 2.0f);
        trigger.SetActive(false);
    } else if (tag == "Gift") {
        // The effect is detached from the gift before the gift is switched off; as its child it
        // would go dark together with it.
        if (auto* effect = trigger.GetChild(0)) {
            effect->SetActive(true);
            effect->SetParent(nullptr);
        }
        trigger.SetActive(false);
        if (ui) ui->CoinsGetWithchest += 30;
    } else if (tag == "SpeedParticles") {
        if (ui) SetActive(ui->SpeedParticles, true);
    } else if (tag == "MissionClear") {
        // Crossing the finish a second time must not raise the shared place counter again or start
        // a second finish sequence.
        if (ClearCheck) return;
        if (setup) SetActive(setup->Confettiparticle, true);
        // Opponents raise the same counter when they finish, so its value after this step is the
        // player's place: with one opponent already across it goes from 1 to 2.
        if (ui) ui->PlayerPosint += 1;
        if (setup) SetActive(setup->EndSceneObj, true);
        Invoke(&_Player::WaitforMissionComplete, 2.7f);
        ClearCheck = true;
        if (auto* rb = body()) rb->drag = 5.0f;
        if (auto* controller = GetComponent<VehicleController>()) controller->StopEngine();
    } else if (tag == "GameOver") {
        Fall();
    } else if (tag == "CheckPoint") {
        if (setup) {
            // The respawn point is the trigger's parent, because the trigger itself is switched
            // off below so that it counts only once.
            if (auto* point = trigger.parent())
                setup->PlayerLastCheckpoint = point;
            else
                hw::LogWarning("_Player: checkpoint " + trigger.Path() + " has no parent to respawn at");
        }
        trigger.SetActive(false);
        if (setup)
            if (auto* sound = setup->PickCheckPoint.get()) sound->Play();
    } else if (tag == "UnFreezeRotation") {
        // Frees the rotation with a drag of 0.6 for two seconds, until RemoveDrag lowers it to
        // 0.01. The "UnFreeze" branch lifts the constraints without touching the drag.
        if (auto* rb = body()) {
            rb->constraints = hw::RigidbodyConstraints::None;
            rb->drag = 0.6f;
        }
        Invoke(&_Player::RemoveDrag, 2.0f);
    } else if (tag == "UnFreeze") {
        if (auto* rb = body()) rb->constraints = hw::RigidbodyConstraints::None;
    }
}

void _Player::Fall() {
    // A falling car can pass through more than one fall zone; only its first fall counts.
    if (gone_) return;
    gone_ = true;
    auto* ui = _UIManager::instance();
    auto* setup = _LevelHandler::instance();
    if (ui) {
        if (auto* button = ui->RespawnBtn.get()) button->interactable = false;
        SetActive(ui->SpeedParticles, false);
    }
    // The first fall finds the flag clear, gets the free respawn and sets it. A later fall finds
    // it set and offers the revive, or ends the game when ReviveCheck is already set. The flag is
    // on the set-up because this car is destroyed either way.
    if (setup && setup->Givelifecheck) {
        if (ui) {
            if (ui->ReviveCheck)
                ui->GameOverFuction();
            else
                ui->ReviveFuction();
        }
        engine().Destroy(&gameObject());
        return;
    }
    if (ui) ui->GiveLifePanelFunc();
    // This car has to stay alive for the half second, since the delayed call runs on it;
    // waitforgivelivefun destroys it after the new car is spawned.
    Invoke(&_Player::waitforgivelivefun, 0.5f);
    if (setup) setup->Givelifecheck = true;
}

void _Player::waitforgivelivefun() {
    GiveLife();
    engine().Destroy(&gameObject());
}

void _Player::GiveLife() {
    EnableCamera(engine().FindWithTag("MainCamera"), true);
    // Any wreck found is removed before the new car is spawned, so the two do not share the track.
    if (auto* wreck = engine().FindWithTag("PlayerDestroyCar")) engine().Destroy(wreck);
    if (auto* setup = _LevelHandler::instance()) setup->SpawnPlayer();
}

void _Player::ResetPos() {
    // Holds the car object itself, not the spot it stood on before the move.
    poste = &gameObject();
    transform().localPosition += glm::vec3(0.0f, 2.0f, 5.0f);
}

void _Player::FadeOutPanel() {
    if (auto* ui = _UIManager::instance()) SetActive(ui->Fadeinout, true);
    if (auto* setup = _LevelHandler::instance()) SetActive(setup->Confettiparticle, false);
}

void _Player::SliderTutorialWait() {
    if (auto* ui = _UIManager::instance()) ui->SliderTutorial();
}

void _Player::RemoveDrag() {
    if (auto* rb = body()) rb->drag = 0.01f;
}

void _Player::WaitforMissionComplete() {
    const bool race = SavedState::Of(engine()).RaceMode();
    auto* setup = _LevelHandler::instance();
    auto* ui = _UIManager::instance();
    if (race && setup) {
        SetActive(setup->LeftSideOponet, false);
        SetActive(setup->RightSideOponent, false);
    }
    // Deactivated, not destroyed: the delayed calls below still run.
    gameObject().SetActive(false);
    // Children 2 to 4 are the place displays collected in Start, and they are switched on before
    // AssignPositions runs. Children 0 and 1 are left out because WaitforDestroyCar shows them
    // later, in race mode only.
    if (setup)
        for (size_t child : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12})
            SetChildActive(setup->EndSceneObj, child, true);
    if (ui) {
        ui->AssignPositions();
        EnableCamera(ui->MainCamera.get(), false);
        SetActive(ui->Fadeinout, false);
    }
    // Counted from the finish line, this sequence begins at 2.7 s, children 0 and 1 appear at
    // about 5.7 s in race mode, and the mission-clear screen follows at about 8.7 s.
    Invoke(&_Player::waitforUiCom, 6.0f);
    if (race) Invoke(&_Player::WaitforDestroyCar, 3.0f);
}

void _Player::waitforUiCom() {
    if (auto* ui = _UIManager::instance()) ui->MissionClear();
}

void _Player::WaitforDestroyCar() {
    if (auto* setup = _LevelHandler::instance()) {
        SetChildActive(setup->EndSceneObj, 0, true);
        SetChildActive(setup->EndSceneObj, 1, true);
    }
}

void _Player::Inspect(hw::Inspector& in) const {
    in("DestroyCar", DestroyCar);
    in("BrakeMats", BrakeMats ? BrakeMats->name : std::string());
    in("poste", poste);
    in("ClearCheck", ClearCheck);
}

}  // namespace highwire
