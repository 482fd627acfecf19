/*
 * Gives a light's unit direction, computed from its object's transform on each call, and reports
 * its colour, intensity and shadow mode to an inspector.
 */
#include "engine/render/light.h"

#include "engine/game_object.h"
#include "engine/inspector.h"

namespace hw {

glm::vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::Inspect(Inspector& in) const {
    in("color", color);
    in("intensity", intensity);
    in("shadows", shadows == LightShadows::None ? "None" : shadows == LightShadows::Hard ? "Hard" : "Soft");
}

}  // namespace hw
