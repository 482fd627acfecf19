#include "race/failed_reason.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/ui/graphic.h"
#include "race/ui_manager.h"

namespace highwire {

void FailedReason::OnEnable() {
    const _UIManager* ui = _UIManager::instance();
    // The clock is read as the failed screen opens: a lost car fails with time left.
    const bool timeUp = ui && ui->timeint <= 0;
    const char* why = timeUp ? TimeUp : engine().FindWithTag("PlayerDestroyCar") ? Wrecked : FellOff;
    if (auto* text = Reason.get()) text->text = why;
    if (auto* clock = ClockIcon.get()) clock->SetActive(timeUp);
    if (auto* car = CarIcon.get()) car->SetActive(!timeUp);
}

void FailedReason::Inspect(hw::Inspector& in) const {
    in("Reason", Reason);
    in("ClockIcon", ClockIcon);
    in("CarIcon", CarIcon);
}

}  // namespace highwire
