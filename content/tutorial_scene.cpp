#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/selectable.h"

namespace highwire {

using namespace ui_factory;

// The tutorial's own drive is still to come; until then the scene explains the controls and leads
// back to the menu.
void BuildTutorialScene(hw::Scene& scene) {
    BuildSceneCamera(scene);
    auto& canvas = MakeCanvas(scene, "Canvas");
    auto& back = MakeImage(canvas, "TutorialPanel", Rect::Fill(), Rgb(20, 40, 70), "");
    MakeText(back, "Title", Rect::Center({0, 220}, {900, 100}), "HOW TO DRIVE", 72, Rgb(255, 200, 40));
    MakeText(back, "Controls", Rect::Center({0, 40}, {1100, 220}),
             "Accelerate and brake with the pedals, steer with the arrows, the wheel or by tilting.\n"
             "Press NITRO for a boost and reach the finish before the time runs out.",
             32, Rgb(230, 230, 255));
    MakeButton(back, "BackBtn", Rect::Center({0, -220}, {320, 90}), "MENU", Rgb(255, 150, 30),
               [] { hw::Engine::Current().LoadScene("MainMenu"); });
}

}  // namespace highwire
