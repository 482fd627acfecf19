#pragma once
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/track/course_layout.h"
#include "engine/mesh.h"
#include "engine/render/material.h"

namespace hw {
class GameObject;
class BoxCollider;
}  // namespace hw

namespace highwire {

// Small helpers the course builders share. Every object of a course is placed in world space under
// parents that stay at the origin.

hw::GameObject& MakeChild(hw::GameObject& parent, const std::string& name,
                          const std::string& tag = "Untagged");
void Place(hw::GameObject& object, const glm::vec3& position, const glm::quat& rotation);
void Place(hw::GameObject& object, const TrackFrame& frame);
/// A trigger volume `size` centred `center` above the object's origin.
hw::BoxCollider& AddTrigger(hw::GameObject& object, glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
/// A trigger object of its own with a tag, placed at a frame.
hw::GameObject& MakeTrigger(hw::GameObject& parent, const std::string& name, const std::string& tag,
                            const TrackFrame& frame, glm::vec3 size, glm::vec3 center);
/// Draws a mesh on the object with a material; static meshes are merged by the renderer.
void Draw(hw::GameObject& object, hw::MeshPtr mesh, hw::MaterialPtr material, bool isStatic);

}  // namespace highwire
