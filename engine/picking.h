#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace hw {

class Camera;
class Engine;
class GameObject;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

/// The camera that draws the frame: the enabled one, active in the scene, with the highest depth.
Camera* DrawingCamera(Engine& engine);
/// The ray from the camera through a screen point (pixels, origin top-left) of a screen that size.
Ray ScreenPointToRay(const Camera& camera, glm::vec2 screen, glm::vec2 screenSize);
/// Distance along the ray to the box around the object's mesh, or nothing when the ray misses it
/// (or the object draws no mesh).
std::optional<float> RayHitsMeshBounds(const Ray& ray, const GameObject& object);

}  // namespace hw
