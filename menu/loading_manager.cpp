/*
 * Runs the loading screen while a scene loads in the background. LoadLevel starts the
 * LoadAsynchronously sequence and shows the window with a random tip; the sequence fills the bar
 * and reveals the load button. The loaded scene is held back until SwitchScene allows it in, and
 * CancelOperation returns to the scene named as the one being left.
 */
#include "menu/loading_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "promo/cross_promotion_hook.h"

namespace highwire {

LoadingManager* LoadingManager::instance() {
    return hw::Engine::Current().GetInstance<LoadingManager>();
}

void LoadingManager::Awake() {
    engine().SetInstance(this);
}

void LoadingManager::LoadLevel(const std::string& LoadSceneName, const std::string& UnloadSceneName) {
    if (auto* promo = engine().GetService<CrossPromotionHook>(); promo && promo->showLoadingCrossPromotion)
        promo->showLoadingCrossPromotion();
    // The name is passed by value so the coroutine keeps its own copy across frames; a reference
    // could outlive the caller's string.
    StartSequence("LoadAsynchronously", LoadAsynchronously(LoadSceneName));
    unloadSceneName = UnloadSceneName;
    loadingSceneName = LoadSceneName;
    if (auto* window = LoadingWindow.get()) window->SetActive(true);
    // Returning here skips just the tip: the load is already running and the window is up.
    if (TipStrings.empty()) {
        hw::LogWarning("LoadingManager has no tips to show");
        return;
    }
    const int tip = engine().random().Range(0, static_cast<int>(TipStrings.size()));
    if (auto* text = TipText.get()) text->text = TipStrings[tip];
}

hw::Sequence LoadingManager::LoadAsynchronously(std::string name) {
    operation = engine().LoadSceneAsync(name);
    // Set before the first wait, so the scene cannot switch in without the player.
    operation->allowSceneActivation = false;
    while (!operation->isDone) {
        // 0.9 counts as fully loaded: 0.45 fills half the bar, and 0.9 fills it all and brings up
        // the button.
        const float progress = std::clamp(operation->progress / 0.9f, 0.0f, 1.0f);
        if (auto* bar = loadingBar.get()) bar->fillAmount = progress;
        if (operation->progress >= 0.9f)
            if (auto* button = LoadButton.get()) button->gameObject().SetActive(true);
        // Leaves the loop without waiting for isDone once the load is cancelled.
        if (operation->cancelled) co_return;
        co_await hw::NextFrame();
    }
}

void LoadingManager::SwitchScene() {
    if (operation) operation->allowSceneActivation = true;
}

void LoadingManager::CancelOperation() {
    // Both names come from the last LoadLevel call. The pending load is cancelled before the old
    // scene is requested.
    engine().CancelSceneLoad(loadingSceneName);
    engine().LoadScene(unloadSceneName);
}

void LoadingManager::Inspect(hw::Inspector& in) const {
    in("loadingBar", loadingBar);
    in("LoadButton", LoadButton);
    in("LoadingWindow", LoadingWindow);
    in("TipStrings", TipStrings);
    in("TipText", TipText);
    in("loadingSceneName", loadingSceneName);
    in("unloadSceneName", unloadSceneName);
    in("progress", operation ? operation->progress : 0.0f);
    in("operation", operation ? nlohmann::json{{"sceneName", operation->sceneName},
                                               {"progress", operation->progress},
                                               {"isDone", operation->isDone},
                                               {"allowSceneActivation", operation->allowSceneActivation}}
                              : nlohmann::json());
}

}  // namespace highwire
