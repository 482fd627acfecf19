#include "track/stopper.h"

#include "engine/game_object.h"

namespace highwire {

void Stopper::Functriger() {
    gameObject().SetActive(false);
    // Delayed calls run on hidden objects, so the barrier can bring itself back.
    Invoke(&Stopper::triggercar, ReturnDelay);
}

void Stopper::triggercar() {
    gameObject().SetActive(true);
}

}  // namespace highwire
