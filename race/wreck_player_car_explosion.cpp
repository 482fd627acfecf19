/*
 * Plays out a crash of the player's car, from slow motion to its outcome. OnEnable slows time and
 * switches the driving camera off; waitForDestroy restores the speed and starts two timers, the
 * notice at 2 s and the outcome at 3 s. The outcome depends on what the run has used up: first the
 * free respawn, then the revive offer, then the failed screen.
 */
#include "race/wreck_player_car_explosion.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "race/level_handler.h"
#include "race/ui_manager.h"

namespace highwire {

void PlayerCarExplosion::OnEnable() {
    engine().time.timeScale = SlowMotionScale;
    SetMainCameraEnabled(false);
    // The car is destroyed right after: the wreck stays in the world on its own.
    gameObject().SetParent(nullptr, true);
    Invoke(&PlayerCarExplosion::waitForDestroy, SlowMotionSeconds);
}

void PlayerCarExplosion::waitForDestroy() {
    engine().time.timeScale = 1.0f;
    Invoke(&PlayerCarExplosion::WaitforReviveDialog, OutcomeDelay);
    auto* handler = _LevelHandler::instance();
    // The notice has to precede the outcome, which sets Givelifecheck and would silence it.
    if (handler && !handler->Givelifecheck) Invoke(&PlayerCarExplosion::waitforgivelive, NoticeDelay);
}

void PlayerCarExplosion::waitforgivelive() {
    if (auto* ui = _UIManager::instance()) ui->GiveLifePanelFunc();
}

void PlayerCarExplosion::WaitforReviveDialog() {
    auto* handler = _LevelHandler::instance();
    auto* ui = _UIManager::instance();
    // Even without these two the camera comes back and the wreck goes, so the screen is not left
    // without a view.
    if (!handler || !ui) {
        hw::LogError("PlayerCarExplosion: the race scene has no _LevelHandler or _UIManager");
    } else if (handler->Givelifecheck) {
        if (ui->ReviveCheck)
            ui->GameOverFuction();
        else
            ui->ReviveFuction();
    } else {
        handler->SpawnPlayer();
        handler->Givelifecheck = true;
    }
    SetMainCameraEnabled(true);
    engine().Destroy(&gameObject());
}

void PlayerCarExplosion::SetMainCameraEnabled(bool enabled) {
    // The camera is looked up only when switching off. Switching on uses the kept handle, so the
    // same camera returns, or nothing happens if it is gone.
    if (!enabled) {
        hw::GameObject* main = engine().FindWithTag("MainCamera");
        mainCamera_ = main ? main->GetComponent<hw::Camera>() : nullptr;
    }
    if (auto* camera = mainCamera_.get()) camera->SetEnabled(enabled);
}

}  // namespace highwire
