/*
 * Writes a car's input every fixed step: full throttle, plus full left or right steering towards a
 * point further along a path. Start finds the car and, if none was set, a path. FixedUpdate keeps
 * the segment it found and passes it to the next search.
 */
#include "platform/vehicle/naive_driver.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire {

void NaiveDriver::Start() {
    car_ = GetComponent<VehicleController>();
    if (!Path) Path = engine().FindObjectOfType<WaypointPath>();
}

void NaiveDriver::FixedUpdate() {
    VehicleController* car = car_.get();
    WaypointPath* path = Path.get();
    if (!car) return;
    VehicleInput in;
    in.throttle = 1.0f;
    // Without a usable path the car still gets full throttle and simply is not steered.
    if (path && path->count() >= 2) {
        const glm::vec3 pos = transform().position();
        PathLocation loc = located_ ? path->Closest(pos, segment_, 3) : path->Closest(pos);
        if (loc.offset > 25.0f) loc = path->Closest(pos);  // put back somewhere else (a respawn)
        located_ = true;
        segment_ = loc.segment;
        const glm::vec3 toAim = path->PointAt(loc.distance + aimAhead) - pos;
        // Measured in the car's own frame, positive to the right: an aim 14 m ahead and 1 m right
        // is about 4 degrees, outside the 2 degree zone, so steer becomes 1.
        const float angle = glm::degrees(
            std::atan2(glm::dot(toAim, transform().right()), glm::dot(toAim, transform().forward())));
        // A key is either held or not.
        if (angle > deadZone) in.steer = 1.0f;
        if (angle < -deadZone) in.steer = -1.0f;
    }
    car->input = in;
}

void NaiveDriver::Inspect(hw::Inspector& in) const {
    in("Path", Path);
    in("aimAhead", aimAhead);
    in("deadZone", deadZone);
}

}  // namespace highwire
