/*
 * Checks the loading screen on a small engine with two scenes, and the splash screen that leads to
 * the menu. LoadLevel starts a load in the background, frames move its progress and the bar, and
 * the finished scene waits until the load button or SwitchScene lets it in. Each scene brings its
 * own loading manager, so after a switch the static instance is a different object.
 */
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/loading_manager.h"

namespace {

using highwire::LoadingManager;

struct LoadingFixture {
    hw::Engine engine;
    // Counts how often the scene "To" was built, which tells a real reload from a scene that was
    // merely kept.
    int targetBuilds = 0;
    explicit LoadingFixture(int loadFrames) : engine(Config(loadFrames)) {
        engine.SetService(std::make_shared<hw::UiScreen>());
        engine.SetService(std::make_shared<hw::EventSystem>(engine));
        auto withLoading = [](hw::Scene& s) {
            auto& canvas = highwire::ui_factory::MakeCanvas(s, "Canvas");
            highwire::BuildLoadingScreen(canvas);
        };
        // The lambda copies withLoading, a local of this constructor, because the engine calls the
        // builder again long after the constructor has returned.
        engine.RegisterScene("From", [=](hw::Scene& s) {
            s.CreateRoot("FromMarker");
            withLoading(s);
        });
        engine.RegisterScene("To", [this, withLoading](hw::Scene& s) {
            ++targetBuilds;
            s.CreateRoot("ToMarker");
            withLoading(s);
        });
        engine.LoadSceneNow("From");
        engine.Frame();
    }
    // Static because it runs in the initialiser of engine, before the fixture is complete.
    static hw::EngineConfig Config(int loadFrames) {
        hw::EngineConfig c;
        c.asyncLoadFrames = loadFrames;
        return c;
    }
    // Asks for the instance on each call. A stored reference would point to the old scene's
    // manager after a switch.
    LoadingManager& manager() { return *LoadingManager::instance(); }
    float bar() { return manager().loadingBar->fillAmount; }
    bool buttonShown() { return manager().LoadButton->gameObject().activeInHierarchy(); }
};

TEST(LoadingManager, BarFollowsProgressAndTheButtonAppearsAtNinetyPercent) {
    LoadingFixture f(2);  // progress 0.45 after one frame, 0.9 after two
    f.manager().LoadLevel("To", "From");
    EXPECT_TRUE(f.manager().LoadingWindow->activeSelf());
    EXPECT_EQ(f.manager().loadingSceneName, "To");
    EXPECT_EQ(f.manager().unloadSceneName, "From");
    f.engine.Frame();
    f.engine.Frame();
    // The bar shows progress / 0.9, so 0.45 gives 0.5. It runs a frame behind the load, hence two
    // frames for the first step.
    EXPECT_FLOAT_EQ(f.bar(), 0.5f) << "progress 0.45 shows a half bar";
    EXPECT_FALSE(f.buttonShown());
    f.engine.Frame();
    EXPECT_FLOAT_EQ(f.bar(), 1.0f);
    EXPECT_TRUE(f.buttonShown());
}

TEST(LoadingManager, WaitsForThePressThenSwitchesIn) {
    LoadingFixture f(3);
    f.manager().LoadLevel("To", "From");
    // Ten seconds, far longer than the three frames of loading.
    f.engine.Frames(600);
    EXPECT_EQ(f.engine.activeSceneName(), "From") << "no switch without the press";
    EXPECT_FLOAT_EQ(f.bar(), 1.0f);
    auto* events = f.engine.GetService<hw::EventSystem>();
    const glm::vec2 at = hw::EventSystem::ScreenCenterOf(f.manager().LoadButton->gameObject());
    // Goes through the raycast instead of calling Press, so the check also fails if something on
    // the canvas covers the button.
    auto* hit = events->Raycast(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().Path(), f.manager().LoadButton->gameObject().Path());
    events->PointerDown(0, at);
    events->PointerUp(0, at);
    // The press only gives permission; the scene changes during the next frame.
    EXPECT_TRUE(f.manager().operation->allowSceneActivation);
    f.engine.Frame();
    EXPECT_EQ(f.engine.activeSceneName(), "To");
    EXPECT_NE(f.engine.Find("ToMarker"), nullptr);
    EXPECT_EQ(f.engine.Find("FromMarker"), nullptr);
    ASSERT_NE(LoadingManager::instance(), nullptr) << "the new scene's loading manager took over";
    EXPECT_FALSE(LoadingManager::instance()->LoadingWindow->activeSelf());
}

TEST(LoadingManager, ALoadWithinOneFrameShowsAFullBarOnTheFirstFrame) {
    LoadingFixture f(0);
    f.manager().LoadLevel("To", "From");
    f.engine.Frame();
    // Zero load frames must not divide by zero or leave the bar empty for a frame.
    EXPECT_FLOAT_EQ(f.bar(), 1.0f);
    EXPECT_TRUE(f.buttonShown());
}

TEST(LoadingManager, LoadingTheSameSceneAgainBuildsAFreshCopy) {
    LoadingFixture f(1);
    f.engine.LoadSceneNow("To");
    // Goes empty once the old copy of the scene is destroyed, even though the new one has a marker
    // of the same name.
    hw::Handle<hw::GameObject> before(f.engine.Find("ToMarker"));
    f.manager().LoadLevel("To", "To");
    f.engine.Frames(3);
    f.manager().SwitchScene();
    f.engine.Frame();
    // One build for LoadSceneNow and one for the reload.
    EXPECT_EQ(f.targetBuilds, 2);
    EXPECT_FALSE(before);
    EXPECT_NE(f.engine.Find("ToMarker"), nullptr);
}

TEST(LoadingManager, TheTipComesFromTheListAndCancelReturns) {
    LoadingFixture f(3);
    // With a single entry the choice of the tip is certain.
    f.manager().TipStrings = {"only tip"};
    f.manager().LoadLevel("To", "From");
    EXPECT_EQ(f.manager().TipText->text, "only tip");
    f.engine.Frame();
    f.manager().CancelOperation();
    f.engine.Frames(10);
    EXPECT_EQ(f.engine.activeSceneName(), "From");
    // The load was cancelled after one of its three frames, so the target's builder never ran.
    EXPECT_EQ(f.targetBuilds, 0);
}

TEST(Splash, OpensTheMenuAfterThreeSeconds) {
    hw::Engine engine;
    engine.SetService(std::make_shared<hw::UiScreen>());
    engine.RegisterScene("Splash", highwire::BuildSplashScene);
    engine.RegisterScene("MainMenu", [](hw::Scene& s) { s.CreateRoot("Menu"); });
    engine.LoadSceneNow("Splash");
    engine.Frames(178);  // 2.97 s
    EXPECT_EQ(engine.activeSceneName(), "Splash");
    // 182 frames are 3.03 seconds, just past the limit.
    engine.Frames(4);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

}  // namespace
