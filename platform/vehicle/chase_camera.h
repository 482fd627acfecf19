#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace highwire {

enum class CameraMode { ThirdPerson, Wheel, Top };

// The driving camera: follows the car smoothly from behind (ThirdPerson), low beside a front wheel
// (Wheel) or from above (Top). The view widens with speed up to MaxFieldOfView in ThirdPerson. The camera
// never sinks through the track: it stays in front of whatever lies between it and the car.
class ChaseCamera : public hw::Component {
  public:
    CameraMode Mode = CameraMode::ThirdPerson;
    float MaxFieldOfView = 70.0f;  // degrees, reached at `fullSpeed`
    float minFieldOfView = 58.0f;  // degrees at a standstill
    float fullSpeed = 45.0f;       // m/s
    /// The car; when empty, the object tagged "Player" (a respawned car is a new object).
    hw::Handle<hw::GameObject> target;
    // Low and well back, looking far ahead: the car sits in the lower part of the picture and the road
    // it is about to take shows above it.
    float distance = 7.6f;
    float height = 2.2f;
    float lookHeight = 2.0f;
    float lookAhead = 12.0f;         // m ahead of the car that the view aims at
    float headingSharpness = 4.0f;   // 1/s: the view swings round after the car's nose, so a turn shows
    float nitroKick = 12.0f;         // degrees the view widens at once while the car's nitro burns
    float kickSharpness = 9.0f;      // 1/s
    float followSharpness = 6.0f;    // 1/s
    float fovSharpness = 3.0f;       // 1/s
    float clearance = 0.4f;          // kept between the camera and the track
    float orbitReturnSpeed = 45.0f;  // degrees per second back behind the car once the drag ends

    /// Swings the view around the car (degrees of yaw and pitch), as the drag area does.
    void Orbit(const glm::vec2& degrees);
    glm::vec2 orbit() const { return orbit_; }
    /// Jumps to the wanted pose at once (after a respawn or a mode change).
    void Snap();

    void LateUpdate() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    hw::GameObject* Target() const;
    void Desired(hw::GameObject& car, glm::vec3& position, glm::vec3& lookAt) const;
    glm::vec2 orbit_{0.0f};
    float kick_ = 0.0f;                    // degrees of nitro kick now
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};  // the car's flat forward, lagging
    float sinceOrbit_ = 1e6f;
    bool snap_ = true;
    CameraMode lastMode_ = CameraMode::ThirdPerson;
    hw::Handle<hw::GameObject> lastTarget_;
};

}  // namespace highwire
