/*
 * Toggles its object on every second call of com(): call 1 does nothing, call 2 hides it, call 4
 * shows it.
 */
#include "track/hurdle_hydrolic.h"

#include "engine/game_object.h"
#include "engine/inspector.h"

namespace highwire {

void HurdleHydrolic::com() {
    if (i % 2 != 0) {
        if (j != 0) {
            gameObject().SetActive(true);
            j = 0;
        } else {
            gameObject().SetActive(false);
            j = 1;
        }
    }
    // Counts idle calls too; HazardGate reads `i` to predict the next toggle.
    ++i;
}

void HurdleHydrolic::Inspect(hw::Inspector& in) const {
    in("i", i);
    in("j", j);
}

}  // namespace highwire
