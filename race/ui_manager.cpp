/*
 * Runs the race from its loading screen to the time-out. Start reads the saved settings and the
 * level's limit, delayed calls lead through the intro to waitforGo, and LateUpdate runs the clock
 * until it calls GameOverFuction. Two flags keep steps from happening twice: goShown_ once GO has
 * come, onetimecheckComFailed once the clock has stopped. Pausing changes the engine's time scale
 * and master volume, which do not belong to this object, so the buttons that resume or leave the
 * race set the time scale again.
 */
#include "race/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/ads_loader.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/car_positions.h"
#include "race/level_handler.h"
#include "race/player.h"
#include "race/race_links.h"
#include "race/ui_toggles.h"

namespace highwire {

using race_ui::At;
using race_ui::SetCameraEnabled;
using race_ui::Show;

_UIManager* _UIManager::instance() {
    return hw::Engine::Current().GetInstance<_UIManager>();
}

std::string _UIManager::FormatClock(float secondsLeft) {
    // The last tick of the clock goes below zero, and this keeps the label at "0:00".
    const float t = std::max(secondsLeft, 0.0f);
    const int m = static_cast<int>(std::floor(t / 60.0f));
    // Rounded down, so 65.9 s gives m = 1 and s = 5, shown as "1:05".
    const int s = static_cast<int>(std::floor(t - 60.0f * m));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", m, s);
    return buffer;
}

int _UIManager::StarsFor(int secondsLeft, int levelTime) {
    // The division drops the remainder: for a limit of 99 s the bounds are 39 and 29 s, so exactly
    // 39 s left still earns 3 stars.
    if (secondsLeft >= levelTime * 40 / 100) return 3;
    if (secondsLeft >= levelTime * 30 / 100) return 2;
    return 1;
}

int _UIManager::LevelCoinsFor(int levelNumber, int stars) {
    const int c = levelNumber * 500;
    if (stars >= 3) return c;
    // Multiplied before dividing, since 65 / 100 alone is 0 in whole numbers. Level 3 has c =
    // 1500, which pays 975 for 2 stars and 525 for 1.
    if (stars == 2) return c * 65 / 100;
    return c * 35 / 100;
}

void _UIManager::Awake() {
    // Cars spawned by the set-up start before this component does and already look for it.
    engine().SetInstance(this);
    RegisterRewardReceiver();
}

void _UIManager::Start() {
    RaceLinks links(engine());
    engine().SetInstance(this);
    // PauseBtn sets this to 0, so a race reloaded from the pause would otherwise start silent.
    if (auto* master = engine().GetService<hw::AudioMaster>()) master->volume = 1.0f;

    // Kept because waitforStart fires the intro animation on it and waitforGo hides it.
    Startcamera = engine().FindWithTag("CutSceneCam");

    if (auto* click = clicksound.get()) click->volume = links.GetFloat(keys::SoundFX);
    if (auto* music = BGSound.get()) music->volume = links.GetFloat(keys::Volume);

    // Has to come before `guided` is read below: level number 1 clears the flag, which makes its
    // race a guided one every time.
    if (links.GetInt(keys::LevelNoSingle) == 1) links.SetInt(keys::OneTimeTutorial, 0);

    if (auto* label = MissionNo.get()) label->text = std::to_string(links.CurrentLevel());

    if (auto* handler = _LevelHandler::instance()) {
        // Levels count from 1 and the list from 0. A negative result leaves leveltime unchanged.
        const int entry =
            _LevelHandler::ClampedIndex(links.CurrentLevel() - 1, handler->LevelTimer.size(), "LevelTimer");
        if (entry >= 0) leveltime = handler->LevelTimer[static_cast<size_t>(entry)];
    } else {
        hw::LogError("_UIManager: no _LevelHandler in the scene; the race clock has no limit");
    }
    time = static_cast<float>(leveltime);
    timeint = leveltime;

    const bool guided = links.GetInt(keys::OneTimeTutorial) == 0;
    // A guided race ignores the saved flip setting and uses the unflipped side.
    links.ApplyControlSide(ControlslLR, !guided && links.GetInt(keys::FlipControl) != 0);
    // A callback that is already set is kept. The new one holds a handle instead of `this`, so a
    // drag after this object is gone does nothing.
    if (auto* layout = ControlslLR.get(); layout && !layout->onTutorialDrag)
        layout->onTutorialDrag = [self = hw::Handle<_UIManager>(this)] {
            if (auto* ui = self.get()) ui->sliderOff();
        };

    if (auto* light = DirLight.get())
        light->shadows = links.GetInt(keys::Shadow) != 0 ? hw::LightShadows::Soft : hw::LightShadows::None;

    if (auto* car = engine().FindWithTag("Player")) Player = car->GetComponent<VehicleController>();

    const int quality = links.GetInt(keys::QualitySetting);
    // A value outside 0 to 2 leaves both the post-processing and the far plane as the scene has
    // them.
    if (quality >= 0 && quality <= 2) {
        Show(postprocessing, false);
        if (auto* cam = CamFar.get()) cam->farClipPlane = hw::QualitySettings::FarClip(quality);
    }

    // The intro's delays are counted from that call, so unless it is skipped, GO comes 2 + 7.5 =
    // 9.5 s after Start.
    Invoke(&_UIManager::waitforStart, 2.0f);

    if (guided) Show(MobileDrag, false);

    links.Ads([&](AdsLoader& ads) { ads.MissionOrLevelStartedEventLog(links.GetInt(keys::LevelNoSingle)); });
}

void _UIManager::Update() {
    // The gauges follow the current car, also after a respawn.
    VehicleController* car = nullptr;
    if (auto* current = _Player::instance()) car = current->GetComponent<VehicleController>();
    // With no current car, the one found at the race start is used.
    if (!car) car = Player.get();
    if (!car) return;
    // Nitro runs on a scale of 100 and the gauge on one of 1, so 50 fills half.
    const float fill = car->Nitro / 100.0f;
    if (auto* left = LeftSideNos.get()) left->SetFillAmount(fill);
    if (auto* right = RightSideNos.get()) right->SetFillAmount(fill);
}

void _UIManager::LateUpdate() {
    // AssignPositions sets this flag too, so a finished race can no longer run out of time.
    if (onetimecheckComFailed) return;
    if (time < 10.0f)
        if (auto* label = Timer.get()) label->color = {1.0f, 0.0f, 0.0f, 1.0f};
    // Exactly 0 still counts as running. The tick that goes below zero returns as well, so the
    // time-out is handled in the next frame at the earliest.
    if (time >= 0.0f) {
        time -= engine().time.deltaTime;
        // Truncation turns a small overshoot such as -0.01 into 0, where rounding down would give
        // -1.
        timeint = static_cast<int>(std::trunc(time));
        if (auto* label = Timer.get()) label->text = FormatClock(time);
        return;
    }
    _Player* car = _Player::instance();
    if (!car || !car->gameObject().activeInHierarchy()) return;  // between a wreck and its respawn
    // A kinematic body no longer answers to forces, so the car does not drive on behind the failed
    // screen.
    if (auto* body = car->GetComponent<hw::Rigidbody>()) body->isKinematic = true;
    // Set only once an active car was found; until then the time-out is tried again each frame.
    // From here on the failed screen is not opened a second time by the clock.
    onetimecheckComFailed = true;
    GameOverFuction();
}

void _UIManager::waitforStart() {
    // Done before the goShown_ test, so the loading picture also goes away when the intro was
    // skipped early.
    Show(SimpleLoading, false);
    RaceLinks(engine()).FireTrigger(Startcamera.get(), "StartAnimation");
    if (goShown_) return;  // the intro was skipped before it began
    Invoke(&_UIManager::WaitforCountDown, 1.0f);
    Invoke(&_UIManager::waitfortwo, 3.0f);
    Invoke(&_UIManager::waitforOne, 5.0f);
    Invoke(&_UIManager::waitforGo, 7.5f);
}

void _UIManager::WaitforCountDown() {
    // Each number stays switched on until CounterOff clears the whole list.
    Show(At(CountDown, 3), true);
}
void _UIManager::waitfortwo() {
    Show(At(CountDown, 2), true);
}
void _UIManager::waitforOne() {
    Show(At(CountDown, 1), true);
}

void _UIManager::waitforGo() {
    RaceLinks links(engine());
    // Tells a waitforStart that is still pending not to begin the count-down again.
    goShown_ = true;
    Show(At(CountDown, 0), true);
    // Undoes the hidden state; all three are needed for the controls to be seen and to take
    // touches.
    if (auto* panel = ControlsPanel.get()) {
        panel->alpha = 1.0f;
        panel->interactable = true;
        panel->blocksRaycasts = true;
    }
    if (links.GetInt(keys::OneTimeTutorial) == 0) {
        Show(At(TurorialObjc, 0), true);
        Show(At(TurorialObjc, 1), true);
        // The pause button stays usable: a player stuck at a prompt must still be able to stop.
        Tutorialfunc();
    }
    // In race mode the opponents are released in the same step that gives the player the controls,
    // so nobody gets a head start.
    if (links.RaceMode())
        if (auto* handler = _LevelHandler::instance()) handler->UnFreezeAICar();
    // The intro camera goes off and the race camera on in one step, so the view changes over
    // without a gap.
    Show(Startcamera, false);
    SetCameraEnabled(MainCamera.get(), true);
    Show(skipBtn, false);
    // GO stays up for 1 s.
    Invoke(&_UIManager::CounterOff, 1.0f);
    links.Ads([](AdsLoader& ads) { ads.ShowBanner_Bottom(); });
}

void _UIManager::CounterOff() {
    // Clears the entries for 3, 2 and 1 along with GO.
    for (auto& entry : CountDown) Show(entry, false);
}

void _UIManager::SkipCutScene() {
    // The pending steps are cancelled first; otherwise waitforGo would run a second time and late
    // numbers would appear during the race. waitforStart is left pending, since it still has to
    // hide the loading picture.
    CancelInvoke(&_UIManager::WaitforCountDown);
    CancelInvoke(&_UIManager::waitfortwo);
    CancelInvoke(&_UIManager::waitforOne);
    CancelInvoke(&_UIManager::waitforGo);
    Show(skipBtn, false);
    waitforGo();
}

void _UIManager::ResetPosCal() {
    // Does nothing while there is no current car.
    if (auto* car = _Player::instance()) car->ResetPos();
}

void _UIManager::BrakeDown() {
    // The keyword switches the material's glow on, and BrakeUp switches it off; without a material
    // both do nothing.
    if (BrakeMat) BrakeMat->EnableKeyword("_EMISSION");
}

void _UIManager::BrakeUp() {
    if (BrakeMat) BrakeMat->DisableKeyword("_EMISSION");
}

void _UIManager::ClickButton() {
    if (auto* click = clicksound.get()) click->Play();
}

void _UIManager::PauseBtn() {
    RaceLinks links(engine());
    links.Ads([](AdsLoader& ads) { ads.HideBanner(); });
    if (auto* master = engine().GetService<hw::AudioMaster>()) master->volume = 0.0f;
    ClickButton();
    // Delayed calls run on scaled time, so a count-down in progress waits as well.
    engine().time.timeScale = 0.0f;
    links.Ads([](AdsLoader& ads) {
        ads.PauseMenuAds();
        ads.PauseEventLog();
    });
}

void _UIManager::ResumeBtn() {
    // Restored before ClickButton, so the click is played at full volume.
    if (auto* master = engine().GetService<hw::AudioMaster>()) master->volume = 1.0f;
    ClickButton();
    // A pause taken during a slow-motion prompt returns to it.
    const bool promptUp = (NosBtnT && NosBtnT->activeInHierarchy()) ||
                          (SliderTutorialimg && SliderTutorialimg->activeInHierarchy());
    engine().time.timeScale = promptUp ? 0.1f : 1.0f;
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.ShowBanner_Bottom(); });
}

void _UIManager::PauseRestartads() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.Pause_RestartAds(); });
}

void _UIManager::PauseHomebtn() {
    RaceLinks links(engine());
    links.Ads([](AdsLoader& ads) { ads.HideBanner(); });
    // The pause left the scale at 0, and it belongs to the engine, so it is put back before the
    // scene is left.
    engine().time.timeScale = 1.0f;
    ClickButton();
    Show(SimpleLoading, true);
    links.Ads([](AdsLoader& ads) { ads.BackToMenuFromPauseEventLog(); });
    // Goes by way of the loading screen, while PauseMainMenu and MainMenu load the menu directly.
    links.LoadThroughLoadingScreen("MainMenu", "GamePlay");
}

void _UIManager::PauseMainMenu() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.HideBanner(); });
    engine().time.timeScale = 1.0f;
    ClickButton();
    Show(CpLoading, true);
    engine().LoadScene("MainMenu");
}

void _UIManager::MainMenu() {
    engine().time.timeScale = 1.0f;
    ClickButton();
    Show(SimpleLoading, true);
    engine().LoadScene("MainMenu");
}

void _UIManager::ReplyBtn() {
    engine().time.timeScale = 1.0f;
    ClickButton();
    Show(SimpleLoading, true);
    // A replay loads the race scene afresh, so Start reads the level and the settings again.
    engine().LoadScene("GamePlay");
}

void _UIManager::ShopEventCall() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.OpenShopEventLog(); });
}

void _UIManager::RateUSBtn() {
    RaceLinks(engine()).OpenLink(GameLink::GameStorePage);
}
void _UIManager::MoreGameBtn() {
    RaceLinks(engine()).OpenLink(GameLink::MakerStorePage);
}
void _UIManager::PrivacyPolicyBtn() {
    RaceLinks(engine()).OpenLink(GameLink::PrivacyPolicy);
}

void _UIManager::Inspect(hw::Inspector& in) const {
    in("ControlsPanel", ControlsPanel);
    in("ControlslLR", ControlslLR);
    in("Timer", Timer);
    in("MissionNo", MissionNo);
    in("LeftSideNos", LeftSideNos);
    in("RightSideNos", RightSideNos);
    in("CountDown", CountDown);
    in("skipBtn", skipBtn);
    in("Startcamera", Startcamera);
    in("MainCamera", MainCamera);
    in("DirLight", DirLight);
    in("CamFar", CamFar);
    in("postprocessing", postprocessing);
    in("clicksound", clicksound);
    in("BGSound", BGSound);
    in("SimpleLoading", SimpleLoading);
    in("CpLoading", CpLoading);
    in("SpeedParticles", SpeedParticles);
    in("PauseBtnB", PauseBtnB);
    // The material is listed by name, with an empty string standing for no material.
    in("BrakeMat", BrakeMat ? BrakeMat->name : std::string());
    in("Player", Player);
    in("time", time);
    in("leveltime", leveltime);
    in("timeint", timeint);
    in("onetimecheckComFailed", onetimecheckComFailed);
    in("TutorialPanel", TutorialPanel);
    in("GasBtnT", GasBtnT);
    in("NosBtnT", NosBtnT);
    in("SliderTutorialimg", SliderTutorialimg);
    in("MobileDrag", MobileDrag);
    in("TutorialButtons", TutorialButtons);
    in("TurorialObjc", TurorialObjc);
    in("Gascheck", Gascheck);
    in("NosBtnCheck", NosBtnCheck);
    in("slidercheck", slidercheck);
    in("Fadeinout", Fadeinout);
    in("lifecheck", lifecheck);
    in("ReSpawnBtnCheck", ReSpawnBtnCheck);
    in("RespawnBtn", RespawnBtn);
    in("RespawnLife", RespawnLife);
    in("MissionClearDialog", MissionClearDialog);
    in("Stars", Stars);
    in("TimeReward", TimeReward);
    in("ComTimingtxt", ComTimingtxt);
    in("NetReward", NetReward);
    in("ComTotalCoins", ComTotalCoins);
    in("CoinsAnimation", CoinsAnimation);
    in("LevelNextBtn", LevelNextBtn);
    in("PlayerPosition", PlayerPosition);
    in("PostionBar", PostionBar);
    in("DoubleRewardDialog", DoubleRewardDialog);
    in("ComDoubleRewardtxt", ComDoubleRewardtxt);
    in("GameOverDialog", GameOverDialog);
    in("GameOverTimeReward", GameOverTimeReward);
    in("GameOverNetReward", GameOverNetReward);
    in("GameOVerTotalCoins", GameOVerTotalCoins);
    in("GameOverCoinsAnimation", GameOverCoinsAnimation);
    in("skipMissionDialog", skipMissionDialog);
    in("SkipMissionNo", SkipMissionNo);
    in("MissionFailedTxt", MissionFailedTxt);
    in("MissionSkipTxt", MissionSkipTxt);
    in("MissionSkipNextBtn", MissionSkipNextBtn);
    in("ReviveDialog", ReviveDialog);
    in("GiveLivePanel", GiveLivePanel);
    in("ReviveCheck", ReviveCheck);
    in("levelfailedcheck", levelfailedcheck);
    in("CoinsCalculation", CoinsCalculation);
    in("CoinsGetWithchest", CoinsGetWithchest);
    in("tmreward", tmreward);
    in("tmreward1", tmreward1);
    in("PlayerPosint", PlayerPosint);
    in("leftsidecarPosiIndex", leftsidecarPosiIndex);
    in("RightsidecarPosiIndex", RightsidecarPosiIndex);
    in("CarPosition", CarPosition);
}

}  // namespace highwire
