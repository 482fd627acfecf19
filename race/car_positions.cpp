/*
 * Switches on the car model that index picks from Cars and leaves the others as they are; an index
 * outside the list only logs a warning.
 */
#include "race/car_positions.h"

#include <string>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"

namespace highwire {

void CarPositions::callforOn() {
    if (index < 0 || index >= static_cast<int>(Cars.size())) {
        hw::LogWarning("CarPositions: no car model " + std::to_string(index) + " on " + gameObject().Path());
        return;
    }
    if (auto* car = Cars[index].get()) car->SetActive(true);
}

void CarPositions::Inspect(hw::Inspector& in) const {
    in("Cars", Cars);
    in("index", index);
}

}  // namespace highwire
