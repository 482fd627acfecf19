/*
 * Drives a countdown label from one repeating call that Start sets up, the first tick coming at
 * once.
 */
#include "race/revive_counter.h"

#include <string>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/ui/graphic.h"

namespace highwire {

void ReviveCounter::Start() {
    i = 5;
    counter = gameObject().GetComponent<hw::Text>();
    InvokeRepeating(&ReviveCounter::counterStart, 0.0f, 1.0f);
}

void ReviveCounter::counterStart() {
    // The repeat is not cancelled at 0, so later ticks end here.
    if (i == 0) return;
    if (auto* label = counter.get()) label->text = std::to_string(i);
    --i;
}

void ReviveCounter::Inspect(hw::Inspector& in) const {
    in("counter", counter);
    in("i", i);
}

}  // namespace highwire
