// The free respawn notice, the revive offer and the respawn of the player's car.
#include "race/ui_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "race/level_handler.h"
#include "race/race_links.h"
#include "race/ui_toggles.h"

namespace highwire {

using race_ui::SetCameraEnabled;
using race_ui::Show;

void _UIManager::GiveLifePanelFunc() {
    // Givelifecheck means the free respawn has been used, so the notice would promise something no
    // longer on offer.
    if (auto* handler = _LevelHandler::instance(); handler && handler->Givelifecheck) return;
    Show(GiveLivePanel, true);
    Invoke(&_UIManager::waitforgivelifeoff, 3.0f);
}

void _UIManager::waitforgivelifeoff() {
    Show(GiveLivePanel, false);
}

// Gives the player 5 s to decide, after which the run fails by itself. Whatever ends the offer
// earlier has to cancel this pending call, or the failed screen would appear over a revived run.
void _UIManager::ReviveFuction() {
    Show(ReviveDialog, true);
    Invoke(&_UIManager::GameOverFuction, 5.0f);
}

void _UIManager::ReviveCarVideo() {
    RaceLinks(engine()).RequestRewarded(RewardPurpose::Revive);
}

void _UIManager::PlayerSpawn() {
    // A video finished after the offer had run out: the run is already over.
    if (levelfailedcheck) {
        hw::LogWarning("_UIManager: revive reward after the failed screen; the run stays over");
        return;
    }
    CancelInvoke(&_UIManager::GameOverFuction);
    // The offer is made once per run: at the next crash PlayerCarExplosion finds this set and goes
    // to the failed screen.
    ReviveCheck = true;
    SetCameraEnabled(engine().FindWithTag("MainCamera"), true);
    if (auto* wreck = engine().FindWithTag("PlayerDestroyCar")) engine().Destroy(wreck);
    Show(ReviveDialog, false);
    if (auto* handler = _LevelHandler::instance()) handler->SpawnPlayer();
}

void _UIManager::ReviveNoThanks() {
    // The countdown is dropped before failing at once, so no second call is left pending.
    CancelInvoke(&_UIManager::GameOverFuction);
    GameOverFuction();
}

void _UIManager::ReSpawn() {
    CancelInvoke(&_UIManager::GameOverFuction);
    auto* handler = _LevelHandler::instance();
    // Without a handler nothing could replace the car, so the present one is left alone.
    if (!handler) return;
    if (auto* car = handler->SpawnCar.get()) engine().Destroy(car);
    handler->SpawnPlayer();
}

}  // namespace highwire
