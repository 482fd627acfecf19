/*
 * Forwards the console's buttons to AdsLoader, to direct scene loads, or to the loading screen.
 * Two helpers look up the live AdsLoader or LoadingManager at each press and log an error when
 * there is none, so a button stays usable whatever is running. Awake publishes the text pane as a
 * service, which is how diagnostic lines reach it.
 */
#include "ads/test_calling.h"

#include <memory>

#include "ads/ads_debug_pane.h"
#include "ads/ads_loader.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "menu/loading_manager.h"

namespace highwire {

namespace {

// Takes the call as a lambda, so the null check is written once; the placement name serves only
// the error line.
template <class F>
void OnLoader(const char* placement, F&& call) {
    if (AdsLoader* loader = AdsLoader::instance())
        call(*loader);
    else
        hw::LogError(std::string("TestCalling: no AdsLoader is live for ") + placement);
}

// Scene to load first, scene to go back to second. Without a LoadingManager nothing loads: there
// is no fallback to a direct load.
void ThroughLoadingScreen(const char* load, const char* unload) {
    if (LoadingManager* manager = LoadingManager::instance())
        manager->LoadLevel(load, unload);
    else
        hw::LogError(std::string("TestCalling: this scene has no loading screen to load \"") + load + "\"");
}

}  // namespace

void TestCalling::Awake() {
    // The only place the pane is handed over, so DebugText has to be assigned before this
    // component wakes.
    engine().SetService(std::make_shared<AdsDebugPane>(AdsDebugPane{DebugText}));
}

void TestCalling::ClearLog() {
    // Empties the text but leaves the pane registered, so later lines still have somewhere to go.
    if (hw::Text* text = DebugText.get()) text->text.clear();
}

void TestCalling::MainMenu_Ads() {
    OnLoader("MainMenu_Ads", [](AdsLoader& l) { l.MainMenu_Ads(); });
}
void TestCalling::PauseMenuAds() {
    OnLoader("PauseMenuAds", [](AdsLoader& l) { l.PauseMenuAds(); });
}
void TestCalling::Pause_RestartAds() {
    OnLoader("Pause_RestartAds", [](AdsLoader& l) { l.Pause_RestartAds(); });
}
void TestCalling::Pause_HomeAds() {
    OnLoader("Pause_HomeAds", [](AdsLoader& l) { l.Pause_HomeAds(); });
}
void TestCalling::GameOver_HomeAds() {
    OnLoader("GameOver_HomeAds", [](AdsLoader& l) { l.GameOver_HomeAds(); });
}
void TestCalling::GameOver_NextAds() {
    OnLoader("GameOver_NextAds", [](AdsLoader& l) { l.GameOver_NextAds(); });
}
void TestCalling::GameOver_RestartAds() {
    OnLoader("GameOver_RestartAds", [](AdsLoader& l) { l.GameOver_RestartAds(); });
}
void TestCalling::FreeCash() {
    // Goes straight to the loader and, unlike RequestRewardedVideo, does not check the connection
    // or set a reward purpose first.
    OnLoader("FreeCash", [](AdsLoader& l) { l.FreeCash(); });
}

void TestCalling::LoadTestScene() {
    engine().LoadScene("Test");
}
void TestCalling::LoadGameOver() {
    engine().LoadScene("GameOver");
}
void TestCalling::LoadMainMenu() {
    engine().LoadScene("MainMenu");
}
void TestCalling::LoadPause() {
    engine().LoadScene("Pause");
}
void TestCalling::LoadLevel() {
    ThroughLoadingScreen("Test", "Test2");
}
void TestCalling::LoadLevel2() {
    ThroughLoadingScreen("Test2", "Test");
}

void TestCalling::Inspect(hw::Inspector& in) const {
    in("DebugText", DebugText);
}

}  // namespace highwire
