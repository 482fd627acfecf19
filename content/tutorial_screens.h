#pragma once

namespace hw {
class GameObject;
class Scene;
}  // namespace hw

namespace highwire {

class ChaseCamera;
class TutorialCar;
struct CourseLayout;

/// Length of the tutorial's intro, from the scene's start until driving begins.
constexpr float TutorialIntroSeconds = 14.0f;

/// The intro's title card on a canvas of its own under `startingScene`. Its slow settle lasts the whole
/// intro, and the end of that animation starts the car's camera chain (`camera1`).
hw::GameObject& BuildTutorialTitle(hw::GameObject& startingScene, TutorialCar& car);
/// The driving screen, a canvas under the driving camera so it shows with it: the on-screen controls,
/// the hint line for each stretch of the course and a badge.
hw::GameObject& BuildTutorialHud(hw::GameObject& drivingCamera, ChaseCamera& chase,
                                 const CourseLayout& course);
/// The tutorial-complete panel (hidden) with its buttons to the menu and to level 1 of the solo mode,
/// on the scene's canvas with its loading screen.
hw::GameObject& BuildTutorialComplete(hw::Scene& scene);

}  // namespace highwire
