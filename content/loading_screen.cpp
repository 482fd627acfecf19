/*
 * Builds the loading window, hidden at first, and hands its parts to a LoadingManager that runs
 * it. The button calls back into the manager, and the tips come from a content file.
 */
#include "content/content_files.h"
#include "content/cross_promotion_panels.h"
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "menu/loading_manager.h"

namespace highwire {

using namespace ui_factory;

LoadingManager& BuildLoadingScreen(hw::GameObject& canvas) {
    // The manager sits on the canvas, not in the window, so hiding the window does not switch it
    // off.
    auto& manager = canvas.AddChild("LoadingManager").AddComponent<LoadingManager>();
    auto& window = MakeImage(canvas, "LoadingWindow", Rect::Fill(), Rgb(14, 16, 34), "");
    window.SetActive(false);
    MakeText(window, "Title", Rect::Center({0, 265}, {800, 100}), "LOADING", 72, Rgb(255, 200, 40));
    // The cross-promotion fills this slot at every load.
    BuildLoadingCrossPromotion(canvas,
                               MakeGroup(window, "CrossPromotionSlot", Rect::Center({0, 72}, {780, 250})));
    auto& bar =
        MakeBar(window, "LoadingBar", Rect::Center({0, -90}, {800, 36}), Rgb(50, 50, 80), Rgb(90, 220, 90));
    auto& tip = MakeText(window, "TipText", Rect::Center({0, -160}, {1100, 60}), "", 30, Rgb(220, 220, 240));
    auto& load =
        MakeButton(window, "LoadButton", Rect::Center({0, -260}, {300, 90}), "PLAY", Rgb(255, 150, 30));
    load.gameObject().SetActive(false);

    manager.loadingBar = &bar;
    manager.LoadButton = &load;
    manager.LoadingWindow = &window;
    manager.TipText = &tip;
    // The listener holds a handle and resolves it at each click, so a click after the manager is
    // gone does nothing.
    hw::Handle<LoadingManager> handle(&manager);
    load.onClick.AddListener([handle] {
        if (auto* m = handle.get()) m->SwitchScene();
    });

    // A missing or misshapen list is tolerated, and entries that are not text are skipped.
    const auto& tips = ContentFiles::Of(hw::Engine::Current()).Json("loading_tips.json");
    if (tips.is_object() && tips.contains("tips") && tips["tips"].is_array()) {
        for (auto& t : tips["tips"])
            if (t.is_string()) manager.TipStrings.push_back(t.get<std::string>());
    }
    // Keeps TipStrings from being empty, so there is a tip to pick in every case.
    if (manager.TipStrings.empty()) {
        hw::LogWarning("loading_tips.json holds no tips; the loading screen shows a default one");
        manager.TipStrings.push_back("Hold on tight.");
    }
    return manager;
}

}  // namespace highwire
