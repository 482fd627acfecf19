/*
 * Adds a small turn to the local rotation each frame for every axis switched on.
 */
#include "track/object_rotation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/transform.h"

namespace highwire {

void ObjectRotation::Update() {
    // At 90 degrees per second, a frame of 1/60 s turns 1.5 degrees.
    const float a = glm::radians(speed * engine().time.deltaTime);
    auto& t = transform();
    // Multiplying on the right turns about the object's own axis, so Y and Z below use axes
    // already moved by the turns before them.
    if (x) t.localRotation = glm::normalize(t.localRotation * glm::angleAxis(a, glm::vec3(1, 0, 0)));
    if (y) t.localRotation = glm::normalize(t.localRotation * glm::angleAxis(a, glm::vec3(0, 1, 0)));
    if (z) t.localRotation = glm::normalize(t.localRotation * glm::angleAxis(a, glm::vec3(0, 0, 1)));
}

void ObjectRotation::Inspect(hw::Inspector& in) const {
    in("speed", speed);
    in("x", x);
    in("y", y);
    in("z", z);
}

}  // namespace highwire
