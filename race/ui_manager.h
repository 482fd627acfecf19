#pragma once
#include <string>
#include <vector>

#include "ads/reward_receivers.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/material.h"

namespace hw {
class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class Light;
class PrefStore;
class Text;
}  // namespace hw

namespace highwire {

class CarPositions;
class ControlLayout;
class VehicleController;

// The race screen controller: the start of the race (settings, intro, count-down, release of the
// cars), the race clock and the HUD, the guided prompts of the first race, pause and the buttons that
// leave the race, the results, the failed screen, the free respawn notice, the revive offer, the
// rewards paid for videos and the podium. One per race scene; rewarded videos pay back into it as
// the race screen's reward receiver (`SimpleLoading` is the receiver's field).
// Podium places 1 to 3 of the three cars of a race, one car per place.
struct PodiumPlaces {
    int player = 1, left = 2, right = 3;
};
/// Each car by its place of crossing (0: still on the road); cars still on the road take the places
/// left over, the left-hand opponent first.
PodiumPlaces PodiumByCrossing(int playerPlace, int leftPlace, int rightPlace);

class _UIManager : public RaceRewardReceiver {
  public:
    static _UIManager* instance();

    // Race flow and HUD (scene content).
    hw::Handle<hw::CanvasGroup> ControlsPanel;  // hidden and non-interactive until GO
    hw::Handle<ControlLayout> ControlslLR;
    hw::Handle<hw::Text> Timer;
    hw::Handle<hw::Text> MissionNo;
    hw::Handle<hw::Image> LeftSideNos;
    hw::Handle<hw::Image> RightSideNos;
    std::vector<hw::Handle<hw::GameObject>> CountDown;  // entry 3 shows first, entry 0 is GO
    hw::Handle<hw::GameObject> skipBtn;
    hw::Handle<hw::GameObject> MainCamera;
    hw::Handle<hw::Light> DirLight;
    hw::Handle<hw::Camera> CamFar;
    hw::Handle<hw::GameObject> postprocessing;
    hw::Handle<hw::AudioSource> clicksound;
    hw::Handle<hw::AudioSource> BGSound;
    hw::Handle<hw::GameObject> CpLoading;
    hw::Handle<hw::GameObject> SpeedParticles;
    hw::Handle<hw::Button> PauseBtnB;
    hw::Handle<hw::GameObject> TutorialPanel;
    hw::Handle<hw::GameObject> GasBtnT;
    hw::Handle<hw::GameObject> NosBtnT;
    hw::Handle<hw::GameObject> SliderTutorialimg;
    hw::Handle<hw::GameObject> MobileDrag;
    std::vector<hw::Handle<hw::GameObject>>
        TutorialButtons;  // 6; entry 5 is nitro, 3..5 have a highlight child 0
    std::vector<hw::Handle<hw::GameObject>> TurorialObjc;  // entries 0 and 1 shown at GO of a guided race
    hw::Handle<hw::GameObject> Fadeinout;

    // Race flow state.
    hw::Handle<hw::GameObject> Startcamera;  // tagged "CutSceneCam", animation trigger "StartAnimation"
    hw::MaterialPtr BrakeMat;                // brake light of the current car
    hw::Handle<VehicleController> Player;    // looked up at the race start
    float time = 0;                          // seconds left on the race clock
    int leveltime = 0;                       // the level's full limit, seconds
    int timeint = 0;                         // seconds left, truncated toward zero
    bool onetimecheckComFailed = false;      // the clock is stopped for good
    bool Gascheck = false;
    bool NosBtnCheck = false;
    bool slidercheck = false;

    // Respawn counter.
    int lifecheck = 0;             // respawns done in this run
    bool ReSpawnBtnCheck = false;  // the respawn button is spent for the run
    hw::Handle<hw::Button> RespawnBtn;
    hw::Handle<hw::Text> RespawnLife;  // "1/2" or "2/2"

    // Results, revive and rewards (scene content; counted labels carry a ScoreCounter).
    hw::Handle<hw::GameObject> MissionClearDialog;
    hw::Handle<hw::GameObject> Stars;  // carries the starFxController
    hw::Handle<hw::Text> TimeReward;
    hw::Handle<hw::Text> ComTimingtxt;
    hw::Handle<hw::Text> NetReward;
    hw::Handle<hw::Text> ComTotalCoins;
    hw::Handle<hw::GameObject> CoinsAnimation;
    hw::Handle<hw::GameObject> LevelNextBtn;
    hw::Handle<hw::Text> PlayerPosition;
    hw::Handle<hw::GameObject> PostionBar;
    hw::Handle<hw::GameObject> DoubleRewardDialog;
    hw::Handle<hw::Text> ComDoubleRewardtxt;
    hw::Handle<hw::GameObject> GameOverDialog;
    hw::Handle<hw::Text> GameOverTimeReward;
    hw::Handle<hw::Text> GameOverNetReward;
    hw::Handle<hw::Text> GameOVerTotalCoins;
    hw::Handle<hw::GameObject> GameOverCoinsAnimation;
    hw::Handle<hw::GameObject> skipMissionDialog;
    hw::Handle<hw::Text> SkipMissionNo;
    hw::Handle<hw::GameObject> MissionFailedTxt;
    hw::Handle<hw::GameObject> MissionSkipTxt;
    hw::Handle<hw::GameObject> MissionSkipNextBtn;
    hw::Handle<hw::GameObject> ReviveDialog;
    hw::Handle<hw::GameObject> GiveLivePanel;

    // Results state.
    bool ReviveCheck = false;       // the revive of this run is used
    bool levelfailedcheck = false;  // the run failed; a later finish is ignored
    int CoinsCalculation = 0;       // the reward being paid
    int CoinsGetWithchest = 0;      // coins from gifts in this run
    int tmreward = 0;               // time bonus of a finished run
    int tmreward1 = 0;              // time bonus of a failed run

    // Race positions.
    int PlayerPosint = 0;  // cars across the finish line so far, player included
    int leftsidecarPosiIndex = 0;
    int RightsidecarPosiIndex = 0;
    std::vector<hw::Handle<CarPositions>> CarPosition =
        std::vector<hw::Handle<CarPositions>>(4);  // 1..3: podium

    // Lifecycle.
    void Awake() override;
    /// The race start.
    void Start() override;
    /// The nitro gauges.
    void Update() override;
    /// The race clock, after the other per-frame work of the scene.
    void LateUpdate() override;
    void Inspect(hw::Inspector& in) const override;

    // Intro and count-down (delayed-call targets).
    void waitforStart();
    void WaitforCountDown();
    void waitfortwo();
    void waitforOne();
    void waitforGo();
    void CounterOff();

    // Guided prompts.
    void Tutorialfunc();
    void NosTutorial();
    void SliderTutorial();
    void sliderOff();
    void TutorialOff();
    void GasBtnDownTutorial();
    void NosbtnTorial();

    // Race screen controls.
    void ResetPosCal();
    void SkipCutScene();
    void BrakeDown();
    void BrakeUp();
    void ClickButton();
    void PauseBtn();
    void ResumeBtn();
    void PauseRestartads();
    void PauseHomebtn();
    void PauseMainMenu();
    void MainMenu();
    void ReplyBtn();
    void ShopEventCall();
    void RateUSBtn();
    void MoreGameBtn();
    void PrivacyPolicyBtn();

    // Results.
    void MissionClear();
    void waitforcom1();
    void waitforcom2();
    void waitfortotalcoin();
    void DoubleDialogcheck();
    void DoubleDialog();
    void DoubleRewardComAdsCalling();
    void LevelComDoubleReward() override;
    void waitforDoublereward();
    void Nextbtn();
    void GameOverRestartAds();
    void GameOverHomeAds();
    void ShowRewardedVideo();

    // Failed screen and skip.
    void GameOverFuction();
    void waitfailedcounter();
    void waitforGameOvertotalcoin();
    void skipMisionwati();
    void SkipMissionAdsCalling();
    void MissionSkipReward() override;
    void MissionSkipNextBtnFunc();

    // Free respawn notice, revive and respawn.
    void GiveLifePanelFunc();
    void waitforgivelifeoff();
    void ReviveFuction();
    void ReviveCarVideo();
    void PlayerSpawn() override;
    void ReviveNoThanks();
    void ReSpawn();

    // Podium.
    void AssignPositions();
    /// The player's place by the order of crossing the line (1 to 3).
    int PlayerPlace() const;
    /// GO has come (by the count-down or a skipped intro): the cars are racing.
    bool GoShown() const { return goShown_; }

    /// Shown on the race clock: minutes as they are, seconds in two digits ("1:05", "0:09").
    static std::string FormatClock(float secondsLeft);
    /// Stars for t seconds left of a limit of L: 3 from 40 %, 2 from 30 %, else 1 (whole-number percentages).
    static int StarsFor(int secondsLeft, int levelTime);
    /// The level coins of a finish: level × 500, of which 65 % for 2 stars and 35 % for 1.
    static int LevelCoinsFor(int levelNumber, int stars);

  private:
    bool goShown_ = false;  // GO came, by the count-down or by skipping the intro
};

}  // namespace highwire
