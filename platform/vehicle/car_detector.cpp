/*
 * Keeps a list of the other cars whose solid colliders have entered the trigger, and picks the
 * closest on request. Enter and exit both map a collider to the car above it in the hierarchy, so
 * the list holds cars, not colliders. Handles that have gone empty are dropped at the next change
 * of the list, and Nearest skips them until then.
 */
#include "platform/vehicle/car_detector.h"

#include <algorithm>
#include <limits>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace highwire {

namespace {
VehicleController* CarOf(hw::Collider& c) {
    return c.gameObject().GetComponentInParent<VehicleController>();
}
}  // namespace

void CarDetector::OnTriggerEnter(hw::Collider& other) {
    if (other.isTrigger) return;
    VehicleController* car = CarOf(other);
    VehicleController* own = gameObject().GetComponentInParent<VehicleController>();
    // Scenery has no car, and the AI car's own colliders may touch its trigger; neither is listed.
    if (!car || car == own) return;
    std::erase_if(cars_, [](auto& h) { return !h; });
    // A car with several colliders can enter more than once but is listed once.
    for (auto& h : cars_)
        if (h.get() == car) return;
    cars_.emplace_back(car);
}

void CarDetector::OnTriggerExit(hw::Collider& other) {
    VehicleController* car = CarOf(other);
    std::erase_if(cars_, [&](auto& h) { return !h || h.get() == car; });
}

VehicleController* CarDetector::Nearest() const {
    VehicleController* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    const glm::vec3 p = transform().position();
    for (auto& h : cars_)
        if (VehicleController* car = h.get()) {
            const float d = glm::distance(car->transform().position(), p);
            if (d < bestDist) bestDist = d, best = car;
        }
    return best;
}

void CarDetector::Inspect(hw::Inspector& in) const {
    in("cars", cars_);
}

}  // namespace highwire
