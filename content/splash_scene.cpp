/*
 * Builds the splash scene, a full-screen title with the Splash component and the ad objects, and
 * supplies the main camera it uses. The camera builder is declared for other scenes too, so the
 * splash switches the sky off on its own camera and not in the builder.
 */
#include "content/ads_objects.h"
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "menu/splash.h"

namespace highwire {

using namespace ui_factory;

hw::GameObject& BuildSceneCamera(hw::Scene& scene) {
    auto& cam = scene.CreateRoot("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<hw::Camera>();
    cam.transform().localPosition = {0, 6, -14};
    // Comes after the position is set, because the direction to the target depends on where the
    // camera stands.
    cam.transform().LookAt({0, 1, 0});
    return cam;
}

void BuildSplashScene(hw::Scene& scene) {
    // The background below covers the whole screen: a sky behind it would only delay the first frame.
    BuildSceneCamera(scene).GetComponent<hw::Camera>()->drawSky = false;
    auto& canvas = MakeCanvas(scene, "Canvas");
    auto& back = MakeImage(canvas, "Background", Rect::Fill(), Rgb(20, 24, 48), "");
    MakeText(back, "Title", Rect::Center({0, 60}, {900, 160}), "HIGHWIRE", 120, Rgb(255, 200, 40));
    MakeText(back, "Subtitle", Rect::Center({0, -60}, {900, 60}), "stunt racing", 40, Rgb(230, 230, 255));
    scene.CreateRoot("Splash").AddComponent<Splash>();
    BuildAdsObjects(scene);
}

}  // namespace highwire
