/*
 * Computes a level's bounding box by taking the vertices of its mesh colliders into world space,
 * growing a minimum and maximum over them and widening the result by fixed margins.
 */
#include "race/course_bounds.h"

#include <limits>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"

namespace highwire {

namespace {
// Cars leave the deck on jumps and falls; a ghost pose outside the box would be clamped to its side.
constexpr glm::vec3 SideRoom{30.0f, 0.0f, 30.0f};
constexpr float RoomAbove = 60.0f;
constexpr float RoomBelow = 40.0f;
}  // namespace

LevelBounds CourseBounds(const hw::GameObject& level) {
    std::vector<hw::MeshCollider*> colliders;
    level.GetComponentsInChildren<hw::MeshCollider>(colliders, true);
    constexpr float Far = std::numeric_limits<float>::max();
    // Starts inside out, so the first vertex sets both corners. If it is still inverted after the
    // loop, no vertex was found.
    LevelBounds box{glm::vec3(Far), glm::vec3(-Far)};
    for (const auto* collider : colliders) {
        if (!collider->mesh) continue;
        const glm::mat4 world = collider->gameObject().transform().localToWorld();
        for (const glm::vec3& p : collider->mesh->positions) {
            const glm::vec3 w = glm::vec3(world * glm::vec4(p, 1.0f));
            box.min = glm::min(box.min, w);
            box.max = glm::max(box.max, w);
        }
    }
    if (box.min.x > box.max.x) {
        hw::LogWarning("ghost: level " + level.name +
                       " has no course to bound; using a box around its origin");
        const glm::vec3 origin = level.transform().position();
        box = {origin - glm::vec3(500.0f), origin + glm::vec3(500.0f)};
    }
    // The fallback box is widened as well. A course between heights 0 and 10 ends up reaching from
    // -40 to 70.
    box.min -= SideRoom + glm::vec3(0.0f, RoomBelow, 0.0f);
    box.max += SideRoom + glm::vec3(0.0f, RoomAbove, 0.0f);
    return box;
}

}  // namespace highwire
