#pragma once
#include <glm/glm.hpp>

#include "content/track/course_layout.h"

namespace hw {
class Animator;
class GameObject;
class Scene;
}  // namespace hw

namespace highwire {

/// Length of the fly-over: from the intro's start at 2 s to GO at 9.5 s.
constexpr float IntroFlightSeconds = 7.5f;

/// The intro camera tagged "CutSceneCam": its animation holds still until the trigger "StartAnimation"
/// and then flies over the level (the flight is set with SetIntroFlight once the level stands).
hw::GameObject& BuildIntroCamera(hw::Scene& scene);

/// Authors the fly-over of a course on the intro camera's animation: from high above the finish back
/// along the course, ending low behind the start grid where the driving camera takes over.
/// `courseToWorld` places the course (the level root's transform).
void SetIntroFlight(hw::Animator& animator, const CourseLayout& course, const glm::mat4& courseToWorld,
                    float seconds = IntroFlightSeconds);

}  // namespace highwire
