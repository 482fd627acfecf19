/*
 * Builds the scenes for trying out ad placements by hand: two consoles with a log pane, and mock
 * main menu, pause and game over screens. Registration only ties scene names to builder functions;
 * a builder runs when its scene is loaded. Each one lays down a camera and a canvas, puts a script
 * component on a full-screen image, and connects buttons to that script's handlers. The ads
 * objects are added to every one of these scenes, so any of them can be the first to load.
 */
#include "content/ad_test_scenes.h"

#include <functional>
#include <string>

#include "ads/ads_loader.h"
#include "ads/mock_screen_scripts.h"
#include "ads/test_calling.h"
#include "content/ads_objects.h"
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "engine/ui/selectable.h"

namespace highwire {

using namespace ui_factory;

namespace {

// The scheduler object, in case the test set is where the game starts; the console needs its
// diagnostic lines, so they go to the pane.
void AdsForTesting(hw::Scene& scene) {
    hw::GameObject& ads = BuildAdsObjects(scene);
    if (auto* loader = ads.GetComponent<AdsLoader>()) loader->DebugPackage = true;
}

// Turns a component and one of its member functions into a plain click callback. It captures a
// handle instead of the reference, because a callback can outlive the component; the handle is
// asked again at each click, and if the component is gone the click does nothing.
template <class C>
std::function<void()> Call(C& component, void (C::*handler)()) {
    hw::Handle<C> target(&component);
    return [target, handler] {
        if (C* c = target.get()) (c->*handler)();
    };
}

// Both consoles come from here and differ only in their title. The script sits on the background
// image, and the buttons' callbacks are bound to that one component.
void BuildConsole(hw::Scene& scene, const std::string& title) {
    BuildSceneCamera(scene);
    auto& canvas = MakeCanvas(scene, "Canvas");
    auto& back = MakeImage(canvas, "Console", Rect::Fill(), Rgb(18, 22, 40), "");
    auto& console = back.AddComponent<TestCalling>();
    MakeText(back, "Title", Rect::At({0.5f, 1.0f}, {0, -40}, {1000, 60}), title, 44, Rgb(255, 200, 40));

    struct Placement {
        const char* name;
        const char* label;
        void (TestCalling::*handler)();
    };
    const Placement placements[] = {
        {"MainMenuAdsBtn", "MainMenu_Ads", &TestCalling::MainMenu_Ads},
        {"PauseMenuAdsBtn", "PauseMenuAds", &TestCalling::PauseMenuAds},
        {"PauseRestartAdsBtn", "Pause_RestartAds", &TestCalling::Pause_RestartAds},
        {"PauseHomeAdsBtn", "Pause_HomeAds", &TestCalling::Pause_HomeAds},
        {"GameOverHomeAdsBtn", "GameOver_HomeAds", &TestCalling::GameOver_HomeAds},
        {"GameOverNextAdsBtn", "GameOver_NextAds", &TestCalling::GameOver_NextAds},
        {"GameOverRestartAdsBtn", "GameOver_RestartAds", &TestCalling::GameOver_RestartAds},
        {"FreeCashBtn", "FreeCash", &TestCalling::FreeCash},
    };
    auto& buttons = MakeGroup(back, "Placements", Rect::At({0, 1}, {40, -100}, {560, 400}));
    // The 8 repeats the length of the table above, so a new placement needs both changed. Buttons
    // fill two columns row by row, and i / 2 is an integer division: i = 5 lands in column 1, row
    // 2, at (285, -200). The fourth row ends 388 below the top of the group, which is 400 high, so
    // a fifth would not fit.
    for (int i = 0; i < 8; ++i) {
        const glm::vec2 at{(i % 2) * 285.0f, -(i / 2) * 100.0f};
        hw::Button& button =
            MakeButton(buttons, placements[i].name, Rect{{0, 1}, {0, 1}, {0, 1}, at, {270, 88}},
                       placements[i].label, Rgb(255, 150, 30), Call(console, placements[i].handler));
        // The placements' own names, small enough to stay on one line.
        button.gameObject().FindChild("Text")->GetComponent<hw::Text>()->fontSize = 26;
    }

    // The pane shows its newest lines at the bottom; older ones are cut at the top edge.
    auto& pane =
        MakeImage(back, "LogPane", Rect::At({1, 1}, {-40, -100}, {620, 400}), Rgb(6, 8, 16), "rounded");
    hw::Text& log =
        MakeText(pane, "DebugText", Rect::Fill(14), "", 20, Rgb(170, 255, 170), hw::TextAnchor::LowerLeft);
    log.outline = false;
    log.verticalOverflow = hw::VerticalWrapMode::Truncate;
    // The script was added before the pane existed, so it is given its output text here.
    console.DebugText = &log;
    MakeButton(back, "ClearLogBtn", Rect::At({1, 1}, {-40, -22}, {220, 60}), "CLEAR LOG", Rgb(200, 70, 70),
               Call(console, &TestCalling::ClearLog));

    struct SceneButton {
        const char* name;
        const char* label;
        void (TestCalling::*handler)();
    };
    const SceneButton loads[] = {
        {"LoadTestSceneBtn", "TEST", &TestCalling::LoadTestScene},
        {"LoadPauseBtn", "PAUSE", &TestCalling::LoadPause},
        {"LoadGameOverBtn", "GAME OVER", &TestCalling::LoadGameOver},
        {"LoadMainMenuBtn", "MAIN MENU", &TestCalling::LoadMainMenu},
        {"LoadLevelBtn", "LOAD TEST", &TestCalling::LoadLevel},
        {"LoadLevel2Btn", "LOAD TEST2", &TestCalling::LoadLevel2},
    };
    auto& row = MakeGroup(back, "SceneLoads", Rect::At({0.5f, 0}, {0, 50}, {1200, 80}));
    for (int i = 0; i < 6; ++i) {
        // The two 100s cancel out, leaving x = i * 200. Six buttons 190 wide with gaps of 10 take
        // up 1190 of the row's 1200.
        hw::Button& button =
            MakeButton(row, loads[i].name, Rect::At({0, 0.5f}, {100.0f + i * 200.0f - 100.0f, 0}, {190, 76}),
                       loads[i].label, Rgb(70, 130, 230), Call(console, loads[i].handler));
        button.gameObject().FindChild("Text")->GetComponent<hw::Text>()->fontSize = 28;
    }

    BuildLoadingScreen(canvas);
    AdsForTesting(scene);
}

// Lays out what the mock screens have in common and returns the background image as the parent for
// the caller's buttons. The script parameter does two jobs: its pointer type selects which
// component is added, and it hands that component back so that the buttons can be bound to it. The
// component belongs to its object, so the caller must not delete it.
template <class Script>
hw::GameObject& MockScreen(hw::Scene& scene, const std::string& title, hw::Color color, Script*& script) {
    BuildSceneCamera(scene);
    auto& canvas = MakeCanvas(scene, "Canvas");
    auto& back = MakeImage(canvas, "Screen", Rect::Fill(), color, "");
    script = &back.AddComponent<Script>();
    MakeText(back, "Title", Rect::Center({0, 220}, {1000, 100}), title, 64, Rgb(255, 255, 255));
    MakeText(back, "Note", Rect::Center({0, 150}, {1000, 40}), "ad test set: a mock of the game's screen", 26,
             Rgb(230, 230, 255, 0.8f));
    // Back to the console; the mock screens themselves only lead on to one another.
    MakeButton(back, "ConsoleBtn", Rect::At({0, 1}, {130, -60}, {220, 70}), "CONSOLE", Rgb(60, 60, 90),
               [] { hw::Engine::Current().LoadScene("Test"); });
    AdsForTesting(scene);
    return back;
}

// Centres a row of count buttons around x = 0 with 300 between their centres: four stand at -450,
// -150, 150 and 450, and a single one at 0. The count must match the number of buttons the caller
// makes, or the row sits off centre.
hw::Button& Row(hw::GameObject& screen, int index, int count, const char* name, const char* label,
                std::function<void()> onClick) {
    const float x = (static_cast<float>(index) - (count - 1) * 0.5f) * 300.0f;
    return MakeButton(screen, name, Rect::Center({x, -60}, {270, 100}), label, Rgb(255, 150, 30),
                      std::move(onClick));
}

// The script pointer starts out null and is set inside MockScreen, so that call has to come before
// the first *script. The other two mock screens follow the same order.
void BuildMockMainMenu(hw::Scene& scene) {
    MainMenuScripts* script = nullptr;
    auto& screen = MockScreen(scene, "MAIN MENU", Rgb(30, 90, 60), script);
    Row(screen, 0, 1, "PlayBtn", "PLAY", Call(*script, &MainMenuScripts::MainMenuPlay));
}

void BuildMockPause(hw::Scene& scene) {
    PauseMenuScript* script = nullptr;
    auto& screen = MockScreen(scene, "PAUSE", Rgb(40, 60, 110), script);
    Row(screen, 0, 4, "PauseBtn", "PAUSE AD", Call(*script, &PauseMenuScript::PauseMenuPlay));
    Row(screen, 1, 4, "HomeBtn", "HOME", Call(*script, &PauseMenuScript::PauseMenu_HomePlay));
    Row(screen, 2, 4, "RestartBtn", "RESTART", Call(*script, &PauseMenuScript::PauseMenu_RestartPlay));
    Row(screen, 3, 4, "NextBtn", "NEXT", Call(*script, &PauseMenuScript::Next_Scene));
}

void BuildMockGameOver(hw::Scene& scene) {
    GameOverScript* script = nullptr;
    auto& screen = MockScreen(scene, "GAME OVER", Rgb(110, 40, 50), script);
    Row(screen, 0, 3, "HomeBtn", "HOME", Call(*script, &GameOverScript::GOHome));
    Row(screen, 1, 3, "NextBtn", "NEXT", Call(*script, &GameOverScript::GO_NextPlay));
    Row(screen, 2, 3, "RestartBtn", "RESTART", Call(*script, &GameOverScript::GO_RestartPlay));
}

}  // namespace

// Call this before any of these scenes is loaded by name. "Test" is also the name the mock
// screens' CONSOLE button loads, so the two must stay the same. The game over screen is registered
// under two spellings, with and without a space, and either one loads the same mock.
void RegisterAdTestScenes(hw::Engine& engine) {
    engine.RegisterScene("Test", [](hw::Scene& s) { BuildConsole(s, "AD TEST CONSOLE"); });
    engine.RegisterScene("Test2", [](hw::Scene& s) { BuildConsole(s, "AD TEST CONSOLE 2"); });
    engine.RegisterScene("Main Menu", BuildMockMainMenu);
    engine.RegisterScene("Pause", BuildMockPause);
    engine.RegisterScene("GameOver", BuildMockGameOver);
    engine.RegisterScene("Game Over", BuildMockGameOver);
}

}  // namespace highwire
