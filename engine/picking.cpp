/*
 * Finds the camera that draws, turns a screen point into a world ray through it, and measures how
 * far along such a ray an object's mesh box lies. Both the ray origin and the returned distance
 * are in world units, so results for several objects can be compared directly.
 */
#include "engine/picking.h"

#include <algorithm>
#include <limits>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace hw {

Camera* DrawingCamera(Engine& engine) {
    Camera* best = nullptr;
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        // The strict comparison keeps the first camera found when depths tie.
        if (!best || camera->depth > best->depth) best = camera;
    }
    return best;
}

Ray ScreenPointToRay(const Camera& camera, glm::vec2 screen, glm::vec2 screenSize) {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const glm::mat4 inverse = glm::inverse(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    // Pixels map to -1..1 with y flipped, since screen y grows downwards: on an 800 by 600 screen,
    // (400, 300) gives (0, 0) and (0, 0) gives (-1, 1).
    const glm::vec2 ndc{2.0f * screen.x / std::max(screenSize.x, 1.0f) - 1.0f,
                        1.0f - 2.0f * screen.y / std::max(screenSize.y, 1.0f)};
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves a w other than 1, so both points need the divide before they
    // can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return Ray{glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

std::optional<float> RayHitsMeshBounds(const Ray& ray, const GameObject& object) {
    const auto* filter = object.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->positions.empty()) return std::nullopt;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& p : filter->mesh->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // A flat surface still takes hits: its box gets a sliver of thickness.
    lo -= glm::vec3(1e-3f);
    hi += glm::vec3(1e-3f);
    const glm::mat4 toLocal = object.transform().worldToLocal();
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // A w of 0 keeps the object's translation out of the direction.
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    // Starting at 0 makes an origin inside the box hit at distance 0 and a box wholly behind the
    // ray miss, as its leave turns negative.
    float enter = 0.0f, leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it only has to start between
        // them; dividing would blow up.
        if (std::abs(direction[axis]) < 1e-9f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The ray is in the box while it is between all three pairs of faces: the latest entry
        // must not pass the earliest exit. Spans 4..6 and 5..9 give 5..6, a hit at 5.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // Local parameters are world distances scaled; measure the hit in world units.
    const glm::vec3 hitLocal = origin + direction * enter;
    const glm::vec3 hitWorld = glm::vec3(object.transform().localToWorld() * glm::vec4(hitLocal, 1.0f));
    return glm::length(hitWorld - ray.origin);
}

}  // namespace hw
