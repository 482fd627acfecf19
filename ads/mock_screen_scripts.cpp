/*
 * Wires each mock button to an AdsLoader placement and a follow-up scene through one helper,
 * RequestThenLoad. A button differs from the next only in the member function pointer and the
 * scene name it passes.
 */
#include "ads/mock_screen_scripts.h"

#include <string>

#include "ads/ads_loader.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace highwire {

namespace {

// The placement first, then the next mock screen in the background (the current one stays until
// it is ready); an empty name loads nothing.
void RequestThenLoad(hw::Engine& engine, void (AdsLoader::*placement)(), const std::string& next) {
    // A missing loader is only logged; the scene change below still goes ahead, so the screens can
    // be walked through without ads.
    if (AdsLoader* loader = AdsLoader::instance())
        (loader->*placement)();
    else
        hw::LogError("mock screen: no AdsLoader is live to request its placement");
    if (next.empty()) return;
    // Checked before loading, so an absent scene ends in a log line and the current screen stays.
    if (!engine.HasScene(next)) {
        hw::LogError("mock screen: the scene \"" + next + "\" is not in this build");
        return;
    }
    engine.LoadSceneAsync(next);
}

}  // namespace

void MainMenuScripts::MainMenuPlay() {
    RequestThenLoad(engine(), &AdsLoader::MainMenu_Ads, "Pause");
}

void PauseMenuScript::PauseMenuPlay() {
    // The empty name keeps the pause screen open after the request.
    RequestThenLoad(engine(), &AdsLoader::PauseMenuAds, "");
}
void PauseMenuScript::PauseMenu_HomePlay() {
    RequestThenLoad(engine(), &AdsLoader::Pause_HomeAds, "Main Menu");
}
void PauseMenuScript::PauseMenu_RestartPlay() {
    RequestThenLoad(engine(), &AdsLoader::Pause_RestartAds, "Pause");
}
void PauseMenuScript::Next_Scene() {
    RequestThenLoad(engine(), &AdsLoader::Pause_RestartAds, "Game Over");
}

void GameOverScript::GOHome() {
    RequestThenLoad(engine(), &AdsLoader::GameOver_HomeAds, "Main Menu");
}
void GameOverScript::GO_NextPlay() {
    RequestThenLoad(engine(), &AdsLoader::GameOver_NextAds, "Main Menu");
}
void GameOverScript::GO_RestartPlay() {
    RequestThenLoad(engine(), &AdsLoader::GameOver_RestartAds, "Game Over");
}

}  // namespace highwire
