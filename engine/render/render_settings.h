#pragma once
#include <glm/glm.hpp>

namespace hw {

class Engine;

// The look of the scene's surroundings: a sky gradient, ambient light and distance fog. An engine
// service; each scene builder sets the values it wants (they stay until changed).
struct RenderSettings {
    glm::vec3 skyTopColor{0.22f, 0.48f, 0.86f};
    glm::vec3 skyHorizonColor{0.72f, 0.86f, 0.97f};
    glm::vec3 groundColor{0.55f, 0.62f, 0.55f};  // below the horizon
    glm::vec3 ambientColor{0.55f, 0.6f, 0.7f};
    float ambientIntensity = 0.7f;
    bool fog = true;
    glm::vec3 fogColor{0.72f, 0.86f, 0.97f};
    float fogStartDistance = 120.0f;  // linear fog, metres from the camera
    float fogEndDistance = 600.0f;

    /// The engine's settings, created with the defaults on first use.
    static RenderSettings& Of(Engine& engine);
};

}  // namespace hw
