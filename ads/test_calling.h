#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Text;
}

namespace highwire {

// The ad test console: one button per placement, a pane that shows the scheduler's diagnostic
// lines while AdsLoader.DebugPackage is on, and the way into the mock screens. No screen of the
// game opens it; it is for checking the ad set-up on a device.
class TestCalling : public hw::Component {
  public:
    hw::Handle<hw::Text> DebugText;

    /// Hands the pane to AdsLoader.Log.
    void Awake() override;

    void ClearLog();
    void MainMenu_Ads();
    void PauseMenuAds();
    void Pause_RestartAds();
    void Pause_HomeAds();
    void GameOver_HomeAds();
    void GameOver_NextAds();
    void GameOver_RestartAds();
    void FreeCash();

    void LoadTestScene();
    void LoadGameOver();
    void LoadMainMenu();
    void LoadPause();
    /// Through the loading screen: "Test" in, "Test2" to go back to.
    void LoadLevel();
    /// Through the loading screen: "Test2" in, "Test" to go back to.
    void LoadLevel2();

    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
