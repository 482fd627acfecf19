/*
 * Counts a timer down in Update and switches on the next star each time it runs out, until isEnd
 * stops the work.
 */
#include "race/star_fx_controller.h"

#include "engine/engine.h"
#include "engine/inspector.h"

namespace highwire {

starFxController* starFxController::instance() {
    return hw::Engine::Current().GetInstance<starFxController>();
}

void starFxController::Awake() {
    engine().SetInstance(this);
}

void starFxController::Update() {
    if (isEnd) return;
    currentDelay -= engine().time.deltaTime;
    if (currentDelay > 0) return;
    // Tested after the wait, so isEnd comes one delay after the last star, or in the first active
    // frame when ea is 0.
    if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
        return;
    }
    currentDelay = delay;
    if (currentEa >= 0 && static_cast<size_t>(currentEa) < starFX.size())
        if (auto* star = starFX[static_cast<size_t>(currentEa)].get()) star->SetActive(true);
    // Missing entries are counted too, so currentEa still reaches an ea larger than the row.
    ++currentEa;
}

void starFxController::Inspect(hw::Inspector& in) const {
    in("starFX", starFX);
    in("ea", ea);
    in("delay", delay);
    in("currentEa", currentEa);
    in("currentDelay", currentDelay);
    in("isEnd", isEnd);
}

}  // namespace highwire
