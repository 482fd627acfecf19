#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hw {

class GameObject;

// What an object's place in the world is made of: its own local pose and every ancestor's, bit for
// bit. While none of them changes the world pose cannot have changed either, and comparing them is
// far cheaper than working the pose out again.
class LocalPoseChain {
  public:
    /// Whether the object has the same ancestors, each with the same local pose, as at the last Take.
    /// False before any Take and after Clear.
    bool Same(const GameObject& object) const;
    void Take(const GameObject& object);
    void Clear() { marks_.clear(); }

  private:
    struct Mark {
        const GameObject* object;  // compared, never followed
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Mark> marks_;
};

}  // namespace hw
