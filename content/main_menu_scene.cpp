#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/scene.h"
#include "engine/ui/selectable.h"
#include "menu/loading_manager.h"

namespace highwire {

using namespace ui_factory;

void BuildMainMenuScene(hw::Scene& scene) {
    BuildSceneCamera(scene);
    auto& canvas = MakeCanvas(scene, "Canvas");
    auto& home = MakeImage(canvas, "HomePanel", Rect::Fill(), Rgb(30, 60, 110), "");
    MakeText(home, "Title", Rect::Center({0, 220}, {900, 120}), "HIGHWIRE", 96, Rgb(255, 200, 40));
    auto& play = MakeButton(home, "PlayBtn", Rect::Center({0, 0}, {320, 100}), "PLAY", Rgb(255, 150, 30));
    BuildLoadingScreen(canvas);
    play.onClick.AddListener([] {
        if (auto* loading = LoadingManager::instance()) loading->LoadLevel("GamePlay", "MainMenu");
    });
}

}  // namespace highwire
