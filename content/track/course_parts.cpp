/*
 * Gives course builders one way to make an object: create a tagged child, give it a pose, then
 * hang a trigger box or a mesh on it. MakeTrigger chains the steps for a trigger with an object of
 * its own, while Draw serves visible objects.
 */
#include "content/track/course_parts.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace highwire {

hw::GameObject& MakeChild(hw::GameObject& parent, const std::string& name, const std::string& tag) {
    hw::GameObject& o = parent.AddChild(name);
    o.SetTag(tag);
    return o;
}

void Place(hw::GameObject& object, const glm::vec3& position, const glm::quat& rotation) {
    object.transform().localPosition = position;
    object.transform().localRotation = rotation;
}

void Place(hw::GameObject& object, const TrackFrame& frame) {
    Place(object, frame.position, frame.rotation());
}

// `center` is in the object's own axes, so the box tilts with a sloped or banked frame. A box 4 m
// high with center y = 2 stands on the deck.
hw::BoxCollider& AddTrigger(hw::GameObject& object, glm::vec3 size, glm::vec3 center) {
    auto& box = object.AddComponent<hw::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
    return box;
}

hw::GameObject& MakeTrigger(hw::GameObject& parent, const std::string& name, const std::string& tag,
                            const TrackFrame& frame, glm::vec3 size, glm::vec3 center) {
    hw::GameObject& o = MakeChild(parent, name, tag);
    Place(o, frame);
    AddTrigger(o, size, center);
    return o;
}

void Draw(hw::GameObject& object, hw::MeshPtr mesh, hw::MaterialPtr material, bool isStatic) {
    object.AddComponent<hw::MeshFilter>(std::move(mesh));
    auto& renderer = object.AddComponent<hw::MeshRenderer>(std::move(material));
    renderer.isStatic = isStatic;
}

}  // namespace highwire
