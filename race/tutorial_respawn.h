#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Collider;
}

namespace highwire {

// Puts the tutorial's car back on the course after a fall: at the last checkpoint it passed, or
// where it started. The tutorial has no lives and no failed screen; a fall only costs the time.
class TutorialRespawn : public hw::Component {
  public:
    float delay = 1.0f;  // seconds of the fall shown before the car is back

    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void PutBack();
    /// The last checkpoint passed, or nullptr.
    hw::GameObject* lastCheckpoint() const { return lastCheckpoint_.get(); }
    void Inspect(hw::Inspector& in) const override;

  private:
    hw::Handle<hw::GameObject> lastCheckpoint_;
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool falling_ = false;
};

}  // namespace highwire
