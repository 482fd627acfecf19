#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/scene.h"
#include "engine/ui/selectable.h"
#include "menu/loading_manager.h"

namespace highwire {

using namespace ui_factory;

void BuildGamePlayScene(hw::Scene& scene) {
    BuildSceneCamera(scene);
    auto& canvas = MakeCanvas(scene, "Canvas");
    auto& hud = MakeGroup(canvas, "HUD", Rect::Fill());
    auto& home = MakeButton(hud, "HomeBtn", Rect::At({0, 1}, {20, -20}, {200, 80}), "HOME", Rgb(60, 60, 90));
    BuildLoadingScreen(canvas);
    home.onClick.AddListener([] {
        if (auto* loading = LoadingManager::instance()) loading->LoadLevel("MainMenu", "GamePlay");
    });
}

}  // namespace highwire
