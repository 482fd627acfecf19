/*
 * Presses the buttons of the "Test" scene by object path and checks three things: the text in the
 * log pane, the counters on the ads loader and the name of the active scene. The fixture first
 * sets up the game in a scratch folder, loads the scene and sets networks 0 to 3 to no fill. A
 * press goes straight to the button component, but scene changes and later log text need frames to
 * pass, so the tests run frames before they look.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_loader.h"
#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/pref_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/test_ad_network.h"
#include "tests/scratch_folder.h"
#include "tests/test_game.h"

namespace {

// The real console scene "Test" on the game's services, on the android identity, with the four
// test networks filling nothing, so every request tries all four of them.
struct Console : ::testing::Test {
    // Declared before the engine, so it is built first and destroyed last: the folder object is
    // still there while the engine shuts down.
    testpaths::ScratchFolder dir{"console"};
    hw::Engine engine;

    Console() {
        testpaths::SetUpTestGame(engine, testpaths::TestGameOptions(dir.path(), hw::DevicePlatform::Android));
        engine.LoadSceneNow("Test");
        engine.Frame();
        auto* networks = engine.GetService<highwire::AdNetworks>();
        for (int n = 0; n < 4; ++n) networks->network(n)->SetReadiness(highwire::AdReadiness::NoFill);
        engine.Frames(2);
    }

    // Looked up again on each call and dereferenced without a check, so the scene must be loaded
    // first.
    highwire::AdsLoader& ads() { return *highwire::AdsLoader::instance(); }
    // The ASSERT lines return from this helper only. After a failed click the test is marked
    // failed but carries on with its next statement.
    void Click(const std::string& path) {
        hw::GameObject* o = engine.FindByPath(path);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(o->GetComponent<hw::Button>()->Press()) << path;
    }
    void Placement(const char* button) { Click(std::string("Canvas/Console/Placements/") + button); }
    std::string Pane() {
        return engine.FindByPath("Canvas/Console/LogPane/DebugText")->GetComponent<hw::Text>()->text;
    }
    // With no line break left, nl is npos and the huge count makes substr stop at the end of the
    // text. "a\nb" gives "a" and "b"; an empty text gives one empty line.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        size_t from = 0;
        while (true) {
            const size_t nl = text.find('\n', from);
            out.push_back(text.substr(from, nl - from));
            if (nl == std::string::npos) return out;
            from = nl + 1;
        }
    }
    // Runs frames until the background load of a mock screen has switched in.
    void WaitFor(const std::string& scene) {
        // The cap of 120 frames turns a load that never finishes into a failure instead of an
        // endless loop. When the scene is already active, no frame runs here and only the closing
        // one passes.
        for (int i = 0; i < 120 && engine.activeSceneName() != scene; ++i) engine.Frame();
        ASSERT_EQ(engine.activeSceneName(), scene);
        engine.Frame();
    }
};

TEST_F(Console, FivePausePlacementsCountZeroToThreeAndRoundWithTheAdaptersLinesBetween) {
    // Empties the pane so that it holds the text of the five presses only.
    Click("Canvas/Console/ClearLogBtn");
    for (int i = 0; i < 5; ++i) Placement("PauseMenuAdsBtn");
    const std::vector<std::string> lines = Lines(Pane());
    std::vector<std::string> counters;
    std::vector<int> adapterLinesAfter;
    for (const std::string& line : lines) {
        if (line.starts_with("PauseMenuAds counter: ")) {
            // The prefix is 22 characters long, so what is left is the bare number.
            counters.push_back(line.substr(22));
            adapterLinesAfter.push_back(0);
        } else if (line.starts_with("Ad network ") && !adapterLinesAfter.empty()) {
            // Counted for the latest counter line. Adapter lines before the first counter have no
            // press to belong to and are passed over.
            ++adapterLinesAfter.back();
        }
    }
    EXPECT_EQ(counters, (std::vector<std::string>{"0", "1", "2", "3", "0"}));
    // Each pass asks four networks, and each answers with its own lines.
    for (int n : adapterLinesAfter) EXPECT_GE(n, 4);
    // The line shows the value from before the step: the fifth press logs 0 and leaves 1.
    EXPECT_EQ(ads().PauseMenuAds_Counter, 1);
}

TEST_F(Console, ClearLogThenARequestLeavesAPaneStartingWithALineBreak) {
    Placement("MainMenuAdsBtn");
    ASSERT_FALSE(Pane().empty());
    Click("Canvas/Console/ClearLogBtn");
    EXPECT_EQ(Pane(), "");
    // A different placement from the first press, so its own counter is still at 0.
    Placement("GameOverNextAdsBtn");
    ASSERT_FALSE(Pane().empty());
    EXPECT_EQ(Pane()[0], '\n');
    EXPECT_TRUE(Pane().starts_with("\nGameOver_NextAds counter: 0"));
}

TEST_F(Console, WithoutDebugPackageThePaneStaysEmpty) {
    ads().DebugPackage = false;
    Click("Canvas/Console/ClearLogBtn");
    for (const char* b : {"MainMenuAdsBtn", "PauseMenuAdsBtn", "PauseRestartAdsBtn", "PauseHomeAdsBtn",
                          "GameOverHomeAdsBtn", "GameOverNextAdsBtn", "GameOverRestartAdsBtn", "FreeCashBtn"})
        Placement(b);
    // Gives late log text the chance to show up before the pane is declared empty.
    engine.Frames(10);
    EXPECT_EQ(Pane(), "");
    // The requests still ran.
    EXPECT_EQ(ads().MainMenu_Ads_Counter, 1);
    EXPECT_EQ(ads().FreeCash_Counter, 1);
    EXPECT_EQ(engine.GetService<hw::PrefStore>()->GetInt("FreeCash"), 1);
}

TEST_F(Console, ARoundThroughTheMockScreensAdvancesTheLiveSchedulersCounters) {
    // Kept to compare addresses after the scene changes. A loader rebuilt along the way would
    // start its counters again and lose the earlier presses.
    highwire::AdsLoader* live = &ads();
    Click("Canvas/Console/SceneLoads/LoadPauseBtn");
    WaitFor("Pause");
    Click("Canvas/Screen/PauseBtn");  // the pause placement, and the screen stays
    engine.Frames(3);
    EXPECT_EQ(engine.activeSceneName(), "Pause");
    Click("Canvas/Screen/HomeBtn");
    WaitFor("Main Menu");
    Click("Canvas/Screen/PlayBtn");
    WaitFor("Pause");
    Click("Canvas/Screen/NextBtn");
    WaitFor("Game Over");
    Click("Canvas/Screen/RestartBtn");
    WaitFor("Game Over");
    Click("Canvas/Screen/NextBtn");
    WaitFor("Main Menu");

    ASSERT_EQ(&ads(), live) << "the scheduler survived every change";
    EXPECT_EQ(live->PauseMenuAds_Counter, 1);
    EXPECT_EQ(live->Pause_HomeAds_Counter, 1);
    EXPECT_EQ(live->MainMenu_Ads_Counter, 1);
    EXPECT_EQ(live->Pause_RestartAds_Counter, 1) << "Next_Scene asks the pause screen's restart placement";
    EXPECT_EQ(live->GameOver_RestartAds_Counter, 1);
    EXPECT_EQ(live->GameOver_NextAds_Counter, 1);
    EXPECT_EQ(live->GameOver_HomeAds_Counter, 0);
}

TEST_F(Console, LoadLevelGoesThroughTheLoadingScreen) {
    Click("Canvas/Console/SceneLoads/LoadLevel2Btn");
    engine.Frames(3);
    EXPECT_EQ(engine.activeSceneName(), "Test") << "the loading screen waits for its button";
    EXPECT_TRUE(engine.FindByPath("Canvas/LoadingWindow")->activeSelf());
    hw::GameObject* load = engine.FindByPath("Canvas/LoadingWindow/LoadButton");
    // The button is found while still hidden, then polled for up to 120 frames until the loading
    // screen shows it.
    for (int i = 0; i < 120 && !load->activeSelf(); ++i) engine.Frame();
    ASSERT_TRUE(load->activeSelf());
    Click("Canvas/LoadingWindow/LoadButton");
    engine.Frames(3);
    EXPECT_EQ(engine.activeSceneName(), "Test2");
    Click("Canvas/Console/SceneLoads/LoadLevelBtn");
    // Fetched again because the earlier pointer belonged to the scene that has been left.
    load = engine.FindByPath("Canvas/LoadingWindow/LoadButton");
    for (int i = 0; i < 120 && !load->activeSelf(); ++i) engine.Frame();
    Click("Canvas/LoadingWindow/LoadButton");
    engine.Frames(3);
    EXPECT_EQ(engine.activeSceneName(), "Test");
}

}  // namespace
