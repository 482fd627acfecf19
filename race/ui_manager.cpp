#include "race/ui_manager.h"

#include <algorithm>
#include <climits>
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
#include "race/star_fx_controller.h"

namespace highwire {

namespace {

template <class T>
T* At(const std::vector<hw::Handle<T>>& list, size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

void Show(const hw::Handle<hw::GameObject>& object, bool on) {
    if (auto* o = object.get()) o->SetActive(on);
}

void Show(hw::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void SetCameraEnabled(hw::GameObject* object, bool on) {
    if (!object) return;
    if (auto* cam = object->GetComponent<hw::Camera>()) cam->SetEnabled(on);
}

}  // namespace

_UIManager* _UIManager::instance() {
    return hw::Engine::Current().GetInstance<_UIManager>();
}

// ---- the clock and the reward as numbers ----

std::string _UIManager::FormatClock(float secondsLeft) {
    const float t = std::max(secondsLeft, 0.0f);
    const int m = static_cast<int>(std::floor(t / 60.0f));
    const int s = static_cast<int>(std::floor(t - 60.0f * m));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", m, s);
    return buffer;
}

int _UIManager::StarsFor(int secondsLeft, int levelTime) {
    if (secondsLeft >= levelTime * 40 / 100) return 3;
    if (secondsLeft >= levelTime * 30 / 100) return 2;
    return 1;
}

int _UIManager::LevelCoinsFor(int levelNumber, int stars) {
    const int c = levelNumber * 500;
    if (stars >= 3) return c;
    if (stars == 2) return c * 65 / 100;
    return c * 35 / 100;
}

// ---- lifecycle ----

void _UIManager::Awake() {
    // Cars spawned by the set-up start before this component does and already look for it.
    engine().SetInstance(this);
    RegisterRewardReceiver();
}

void _UIManager::Start() {
    RaceLinks links(engine());
    engine().SetInstance(this);
    if (auto* master = engine().GetService<hw::AudioMaster>()) master->volume = 1.0f;

    Startcamera = engine().FindWithTag("CutSceneCam");

    if (auto* click = clicksound.get()) click->volume = links.GetFloat(keys::SoundFX);
    if (auto* music = BGSound.get()) music->volume = links.GetFloat(keys::Volume);

    if (links.GetInt(keys::LevelNoSingle) == 1) links.SetInt(keys::OneTimeTutorial, 0);

    if (auto* label = MissionNo.get()) label->text = std::to_string(links.GetInt(keys::LevelNoSingle));

    if (auto* handler = _LevelHandler::instance()) {
        const int entry =
            _LevelHandler::ClampedIndex(links.CurrentLevel() - 1, handler->LevelTimer.size(), "LevelTimer");
        if (entry >= 0) leveltime = handler->LevelTimer[static_cast<size_t>(entry)];
    } else {
        hw::LogError("_UIManager: no _LevelHandler in the scene; the race clock has no limit");
    }
    time = static_cast<float>(leveltime);
    timeint = leveltime;

    const bool guided = links.GetInt(keys::OneTimeTutorial) == 0;
    links.ApplyControlSide(ControlslLR, !guided && links.GetInt(keys::FlipControl) != 0);
    if (auto* layout = ControlslLR.get(); layout && !layout->onTutorialDrag)
        layout->onTutorialDrag = [self = hw::Handle<_UIManager>(this)] {
            if (auto* ui = self.get()) ui->sliderOff();
        };

    if (auto* light = DirLight.get())
        light->shadows = links.GetInt(keys::Shadow) != 0 ? hw::LightShadows::Soft : hw::LightShadows::None;

    if (auto* car = engine().FindWithTag("Player")) Player = car->GetComponent<VehicleController>();

    const int quality = links.GetInt(keys::QualitySetting);
    if (quality >= 0 && quality <= 2) {
        Show(postprocessing, false);
        if (auto* cam = CamFar.get()) cam->farClipPlane = 500.0f * static_cast<float>(quality + 1);
    }

    Invoke(&_UIManager::waitforStart, 2.0f);

    if (guided) Show(MobileDrag, false);

    links.Ads([&](AdsLoader& ads) { ads.MissionOrLevelStartedEventLog(links.GetInt(keys::LevelNoSingle)); });
}

void _UIManager::Update() {
    // The gauges follow the current car, also after a respawn.
    VehicleController* car = nullptr;
    if (auto* current = _Player::instance()) car = current->GetComponent<VehicleController>();
    if (!car) car = Player.get();
    if (!car) return;
    const float fill = car->Nitro / 100.0f;
    if (auto* left = LeftSideNos.get()) left->SetFillAmount(fill);
    if (auto* right = RightSideNos.get()) right->SetFillAmount(fill);
}

void _UIManager::LateUpdate() {
    if (onetimecheckComFailed) return;
    if (time < 10.0f)
        if (auto* label = Timer.get()) label->color = {1.0f, 0.0f, 0.0f, 1.0f};
    if (time >= 0.0f) {
        time -= engine().time.deltaTime;
        timeint = static_cast<int>(std::trunc(time));
        if (auto* label = Timer.get()) label->text = FormatClock(time);
        return;
    }
    _Player* car = _Player::instance();
    if (!car || !car->gameObject().activeInHierarchy()) return;  // between a wreck and its respawn
    if (auto* body = car->GetComponent<hw::Rigidbody>()) body->isKinematic = true;
    onetimecheckComFailed = true;
    GameOverFuction();
}

// ---- intro and count-down ----

void _UIManager::waitforStart() {
    Show(SimpleLoading, false);
    RaceLinks(engine()).FireTrigger(Startcamera.get(), "StartAnimation");
    if (goShown_) return;  // the intro was skipped before it began
    Invoke(&_UIManager::WaitforCountDown, 1.0f);
    Invoke(&_UIManager::waitfortwo, 3.0f);
    Invoke(&_UIManager::waitforOne, 5.0f);
    Invoke(&_UIManager::waitforGo, 7.5f);
}

void _UIManager::WaitforCountDown() {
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
    goShown_ = true;
    Show(At(CountDown, 0), true);
    if (auto* panel = ControlsPanel.get()) {
        panel->alpha = 1.0f;
        panel->interactable = true;
        panel->blocksRaycasts = true;
    }
    if (links.GetInt(keys::OneTimeTutorial) == 0) {
        Show(At(TurorialObjc, 0), true);
        Show(At(TurorialObjc, 1), true);
        if (auto* pause = PauseBtnB.get()) pause->interactable = false;
        Tutorialfunc();
    }
    if (links.GetInt(keys::Mode) == 1)
        if (auto* handler = _LevelHandler::instance()) handler->UnFreezeAICar();
    Show(Startcamera, false);
    SetCameraEnabled(MainCamera.get(), true);
    Show(skipBtn, false);
    Invoke(&_UIManager::CounterOff, 1.0f);
    links.Ads([](AdsLoader& ads) { ads.ShowBanner_Bottom(); });
}

void _UIManager::CounterOff() {
    for (auto& entry : CountDown) Show(entry, false);
}

void _UIManager::SkipCutScene() {
    CancelInvoke(&_UIManager::WaitforCountDown);
    CancelInvoke(&_UIManager::waitfortwo);
    CancelInvoke(&_UIManager::waitforOne);
    CancelInvoke(&_UIManager::waitforGo);
    Show(skipBtn, false);
    waitforGo();
}

// ---- guided prompts ----

void _UIManager::Tutorialfunc() {
    Show(TutorialPanel, true);
    Show(GasBtnT, true);
    Show(At(TutorialButtons, 1), false);
    Show(At(TutorialButtons, 2), false);
    for (size_t i = 3; i <= 5; ++i) {
        auto* entry = At(TutorialButtons, i);
        if (!entry) continue;
        Show(entry->GetChild(0), false);
        RaceLinks::SetControlInteractable(entry, false);
    }
    Show(MobileDrag, false);
}

void _UIManager::GasBtnDownTutorial() {
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0 || Gascheck) return;
    Show(TutorialPanel, false);
    Show(GasBtnT, false);
    Gascheck = true;
}

void _UIManager::NosTutorial() {
    // Outside a guided race nothing would ever bring the time scale back.
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0) return;
    engine().time.timeScale = 0.1f;
    if (auto* nitro = At(TutorialButtons, 5)) {
        Show(nitro->GetChild(0), true);
        RaceLinks::SetControlInteractable(nitro, true);
    }
    Show(TutorialPanel, true);
    Show(NosBtnT, true);
}

void _UIManager::NosbtnTorial() {
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0 || NosBtnCheck) return;
    engine().time.timeScale = 1.0f;
    Show(TutorialPanel, false);
    Show(NosBtnT, false);
    NosBtnCheck = true;
}

void _UIManager::SliderTutorial() {
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0) return;
    engine().time.timeScale = 0.1f;
    Show(MobileDrag, true);
    Show(SliderTutorialimg, true);
    Invoke(&_UIManager::sliderOff, 2.0f);
}

void _UIManager::sliderOff() {
    if (slidercheck) return;
    engine().time.timeScale = 1.0f;
    Show(SliderTutorialimg, false);
    Invoke(&_UIManager::TutorialOff, 5.0f);
    slidercheck = true;
}

void _UIManager::TutorialOff() {
    for (size_t i = 0; i <= 2; ++i) Show(At(TutorialButtons, i), true);
    for (size_t i = 3; i <= 5; ++i) {
        auto* entry = At(TutorialButtons, i);
        if (!entry) continue;
        Show(entry->GetChild(0), true);
        RaceLinks::SetControlInteractable(entry, true);
    }
    RaceLinks links(engine());
    if (links.GetInt(keys::OneTimeTutorial) == 0) {
        links.SetInt(keys::OneTimeTutorial, 1);
        if (auto* pause = PauseBtnB.get()) pause->interactable = true;
    }
}

// ---- race screen controls ----

void _UIManager::ResetPosCal() {
    if (auto* car = _Player::instance()) car->ResetPos();
}

void _UIManager::BrakeDown() {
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
    engine().time.timeScale = 0.0f;
    links.Ads([](AdsLoader& ads) {
        ads.PauseMenuAds();
        ads.PauseEventLog();
    });
}

void _UIManager::ResumeBtn() {
    if (auto* master = engine().GetService<hw::AudioMaster>()) master->volume = 1.0f;
    ClickButton();
    engine().time.timeScale = 1.0f;
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.ShowBanner_Bottom(); });
}

void _UIManager::PauseRestartads() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.Pause_RestartAds(); });
}

void _UIManager::PauseHomebtn() {
    RaceLinks links(engine());
    links.Ads([](AdsLoader& ads) { ads.HideBanner(); });
    engine().time.timeScale = 1.0f;
    ClickButton();
    Show(SimpleLoading, true);
    links.Ads([](AdsLoader& ads) { ads.BackToMenuFromPauseEventLog(); });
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
    engine().LoadScene("GamePlay");
}

void _UIManager::ShopEventCall() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.OpenShopEventLog(); });
}

void _UIManager::RateUSBtn() {
    RaceLinks(engine()).OpenLink(RaceLinks::Link::GameStorePage);
}
void _UIManager::MoreGameBtn() {
    RaceLinks(engine()).OpenLink(RaceLinks::Link::MakerStorePage);
}
void _UIManager::PrivacyPolicyBtn() {
    RaceLinks(engine()).OpenLink(RaceLinks::Link::PrivacyPolicy);
}

// ---- results ----

void _UIManager::MissionClear() {
    if (levelfailedcheck) return;
    RaceLinks links(engine());
    if (auto* music = BGSound.get()) music->mute = true;
    if (auto* panel = ControlsPanel.get()) panel->alpha = 0.0f;
    onetimecheckComFailed = true;

    if (auto* label = ComTotalCoins.get()) label->text = std::to_string(links.GetInt(keys::Coins));

    const int level = links.CurrentLevel();
    const char* unlockKey = links.RaceMode() ? keys::UnlockLevel : keys::UnlockLevelSingle;
    const int unlock = links.GetInt(unlockKey);
    if (level >= unlock - 1) links.SetInt(unlockKey, std::min(unlock + 1, links.LastLevel() + 1));

    // The last level of the mode being played has no next level.
    if (level >= links.LastLevel()) Show(LevelNextBtn, false);

    const int t = std::max(timeint, 0);
    const int stars = StarsFor(t, leveltime);
    const int levelCoins = LevelCoinsFor(level, stars);
    starFxController* starRow = Stars ? Stars->GetComponent<starFxController>() : nullptr;
    if (!starRow) starRow = starFxController::instance();
    if (starRow) starRow->ea = stars;

    tmreward = t;
    CoinsCalculation = levelCoins + CoinsGetWithchest;
    Show(MissionClearDialog, true);
    RaceLinks::CountTo(TimeReward.get(), CoinsCalculation);
    Invoke(&_UIManager::waitforcom1, 1.5f);
    CoinsCalculation += tmreward;
    Invoke(&_UIManager::waitforcom2, 3.0f);
    links.SetInt(keys::Coins, SaturatingAdd(links.GetInt(keys::Coins), CoinsCalculation));

    if (auto* car = engine().FindWithTag("Player")) car->SetActive(false);

    if (auto* label = PlayerPosition.get()) label->text = std::to_string(PlayerPosint);
    if (!links.RaceMode()) Show(PostionBar, false);

    Invoke(&_UIManager::waitfortotalcoin, 4.5f);
    Invoke(&_UIManager::DoubleDialogcheck, 6.0f);
}

void _UIManager::waitforcom1() {
    RaceLinks::CountTo(ComTimingtxt.get(), tmreward);
}
void _UIManager::waitforcom2() {
    RaceLinks::CountTo(NetReward.get(), CoinsCalculation);
}

void _UIManager::waitfortotalcoin() {
    Show(CoinsAnimation, true);
    RaceLinks::CountTo(ComTotalCoins.get(), RaceLinks(engine()).GetInt(keys::Coins));
}

void _UIManager::DoubleDialogcheck() {
    if (RaceLinks(engine()).Reachable()) DoubleDialog();
}

void _UIManager::DoubleDialog() {
    Show(DoubleRewardDialog, true);
    if (auto* label = ComDoubleRewardtxt.get())
        label->text =
            "YOU HAVE EARNED " + std::to_string(CoinsCalculation) + " COINS. WATCH VIDEO TO DOUBLE IT.";
}

void _UIManager::DoubleRewardComAdsCalling() {
    RaceLinks(engine()).RequestRewarded(2);
}

void _UIManager::LevelComDoubleReward() {
    RaceLinks links(engine());
    links.SetInt(keys::Coins, SaturatingAdd(links.GetInt(keys::Coins), CoinsCalculation));
    CoinsCalculation = SaturatingAdd(CoinsCalculation, CoinsCalculation);
    RaceLinks::CountTo(NetReward.get(), CoinsCalculation);
    Show(DoubleRewardDialog, false);
    Invoke(&_UIManager::waitforDoublereward, 1.0f);
}

void _UIManager::waitforDoublereward() {
    Show(CoinsAnimation, false);
    Show(CoinsAnimation, true);
    RaceLinks::CountTo(ComTotalCoins.get(), RaceLinks(engine()).GetInt(keys::Coins));
}

void _UIManager::Nextbtn() {
    RaceLinks links(engine());
    const char* levelKey = links.RaceMode() ? keys::LevelNo : keys::LevelNoSingle;
    links.SetInt(levelKey, links.GetInt(levelKey) + 1);
    Show(CpLoading, true);
    engine().time.timeScale = 1.0f;
    links.Ads([](AdsLoader& ads) { ads.NextFromMissionResultEventLog(); });
    links.LoadThroughLoadingScreen("GamePlay", "GamePlay");
}

void _UIManager::GameOverRestartAds() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.GameOver_RestartAds(); });
}

void _UIManager::GameOverHomeAds() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) {
        ads.BackToMenuFromMissionResultEventLog();
        ads.GameOver_HomeAds();
    });
}

void _UIManager::ShowRewardedVideo() {
    RaceLinks(engine()).RequestRewarded(0);
}

// ---- failed screen and skip ----

void _UIManager::GameOverFuction() {
    // One failed screen per run: a second call would pay the time bonus again.
    if (levelfailedcheck) return;
    RaceLinks links(engine());
    if (auto* panel = ControlsPanel.get()) panel->alpha = 0.0f;
    if (auto* label = GameOVerTotalCoins.get()) label->text = std::to_string(links.GetInt(keys::Coins));
    if (auto* music = BGSound.get()) music->mute = true;
    levelfailedcheck = true;

    if (auto* label = SkipMissionNo.get())
        label->text = "WATCH VIDEO TO SKIP MISSION No# " + std::to_string(links.GetInt(keys::LevelNoSingle));

    Show(ReviveDialog, false);
    Show(GameOverDialog, true);

    tmreward1 = std::max(timeint, 0);
    RaceLinks::CountTo(GameOverTimeReward.get(), tmreward1);
    Invoke(&_UIManager::waitfailedcounter, 1.5f);
    links.SetInt(keys::Coins, SaturatingAdd(links.GetInt(keys::Coins), tmreward1));
    Invoke(&_UIManager::waitforGameOvertotalcoin, 3.0f);
    links.Ads([](AdsLoader& ads) { ads.HideBanner(); });
}

void _UIManager::waitfailedcounter() {
    RaceLinks::CountTo(GameOverNetReward.get(), tmreward1);
}

void _UIManager::waitforGameOvertotalcoin() {
    RaceLinks links(engine());
    Show(GameOverCoinsAnimation, true);
    RaceLinks::CountTo(GameOVerTotalCoins.get(), links.GetInt(keys::Coins));
    // Skipping the last level of the mode would lead nowhere.
    if (links.CurrentLevel() < links.LastLevel()) Invoke(&_UIManager::skipMisionwati, 1.5f);
}

void _UIManager::skipMisionwati() {
    Show(skipMissionDialog, true);
}

void _UIManager::SkipMissionAdsCalling() {
    RaceLinks(engine()).RequestRewarded(1);
}

void _UIManager::MissionSkipReward() {
    Show(skipMissionDialog, false);
    Show(MissionSkipTxt, true);
    Show(MissionFailedTxt, false);
    Show(MissionSkipNextBtn, true);
}

void _UIManager::MissionSkipNextBtnFunc() {
    RaceLinks links(engine());
    // The level skipped is the one of the mode being played, and so is the level unlocked.
    const char* levelKey = links.RaceMode() ? keys::LevelNo : keys::LevelNoSingle;
    const char* unlockKey = links.RaceMode() ? keys::UnlockLevel : keys::UnlockLevelSingle;
    const int level = links.GetInt(levelKey);
    const int unlock = links.GetInt(unlockKey);
    if (level >= unlock - 1) links.SetInt(unlockKey, std::min(unlock + 1, links.LastLevel() + 1));
    links.SetInt(levelKey, std::min(level + 1, links.LastLevel()));
    Show(SimpleLoading, true);
    engine().time.timeScale = 1.0f;
    engine().LoadScene("GamePlay");
}

// ---- free respawn notice, revive and respawn ----

void _UIManager::GiveLifePanelFunc() {
    if (auto* handler = _LevelHandler::instance(); handler && handler->Givelifecheck) return;
    Show(GiveLivePanel, true);
    Invoke(&_UIManager::waitforgivelifeoff, 3.0f);
}

void _UIManager::waitforgivelifeoff() {
    Show(GiveLivePanel, false);
}

void _UIManager::ReviveFuction() {
    Show(ReviveDialog, true);
    Invoke(&_UIManager::GameOverFuction, 5.0f);
}

void _UIManager::ReviveCarVideo() {
    RaceLinks(engine()).RequestRewarded(3);
}

void _UIManager::PlayerSpawn() {
    // A video finished after the offer had run out: the run is already over.
    if (levelfailedcheck) {
        hw::LogWarning("_UIManager: revive reward after the failed screen; the run stays over");
        return;
    }
    CancelInvoke(&_UIManager::GameOverFuction);
    ReviveCheck = true;
    SetCameraEnabled(engine().FindWithTag("MainCamera"), true);
    if (auto* wreck = engine().FindWithTag("PlayerDestroyCar")) engine().Destroy(wreck);
    Show(ReviveDialog, false);
    if (auto* handler = _LevelHandler::instance()) handler->SpawnPlayer();
}

void _UIManager::ReviveNoThanks() {
    CancelInvoke(&_UIManager::GameOverFuction);
    GameOverFuction();
}

void _UIManager::ReSpawn() {
    CancelInvoke(&_UIManager::GameOverFuction);
    auto* handler = _LevelHandler::instance();
    if (!handler) return;
    if (auto* car = handler->SpawnCar.get()) engine().Destroy(car);
    handler->SpawnPlayer();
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
