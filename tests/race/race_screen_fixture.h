/*
 * Puts a playable race in front of a test without any assets. The constructor registers the engine
 * services and writes starting preferences, Save picks mode and level, and Load registers the
 * scenes and runs Build, which creates the level handler, the levels and the race screen. After
 * that the helpers step the engine and read what changed, and CrashCar brings about a real
 * collision. Build reads levelCount, levelTime and timers, so a test sets those before Load. The
 * scene callbacks hold a pointer to the RaceScreen, which therefore has to stay where it is while
 * the engine can still load scenes.
 */
#pragma once
// A small race scene for the race screen rules: a level handler with one player car (its wreck child
// inside), opponent templates, a dozen bare levels, the cameras and light, and a race screen whose
// every field points at a plain object, label, gauge or button.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_loader.h"
#include "ads/on_rewarded_complete.h"
#include "ads/u_analytical.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/pref_store.h"
#include "engine/remote_config.h"
#include "engine/render/light.h"
#include "engine/settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/network0_ads.h"
#include "platform/ads/test_ad_network.h"
#include "platform/ads/test_ad_screen.h"
#include "platform/ads/test_banner.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/car_positions.h"
#include "race/level_handler.h"
#include "race/oponents.h"
#include "race/player.h"
#include "race/revive_counter.h"
#include "race/star_fx_controller.h"
#include "race/ui_manager.h"
#include "race/wreck_player_car_explosion.h"
#include "ui/score_counter.h"

namespace race_screen_test {

// Counts how often an object was shown, so a replayed effect is visible to a test.
class EnableCounter : public hw::Component {
  public:
    int enables = 0;
    // The scene attaches this after its object has been hidden, so that building the scene is not
    // itself counted as a showing.
    void OnEnable() override { ++enables; }
};

// The factory builds a fresh car at each call, so a respawned car shares no object or state with
// the one before it. The tag is what Car() looks for.
inline hw::Template PlayerCarTemplate() {
    return {"Car", [] {
                auto car = hw::GameObject::Create("Car");
                car->SetTag("Player");
                car->AddComponent<hw::BoxCollider>().size = {1.8f, 1.0f, 4.0f};
                car->AddComponent<hw::Rigidbody>().mass = 1200.0f;
                car->AddComponent<highwire::VehicleController>();
                auto& player = car->AddComponent<highwire::_Player>();
                player.BrakeMats = hw::MakeMaterial({1, 0, 0, 1}, "Brake");
                auto& wreck = car->AddChild("Wreck");
                wreck.SetTag("PlayerDestroyCar");
                wreck.AddComponent<highwire::PlayerCarExplosion>();
                // Hidden until the crash. The wreck travels as a child of the car, but once shown
                // it has to outlive it, and the wreck tests find it without a parent.
                wreck.SetActive(false);
                player.DestroyCar = &wreck;
                return car;
            }};
}

// One builder serves both opponents and wrecks: a name such as "AI3" gains a collider, a vehicle
// and the opponent script, while "Wreck3" stays an empty object. Name and flag are captured by
// value because the factory runs long after the arguments have gone.
inline hw::Template BareTemplate(const std::string& name, bool active = true) {
    return {name, [name, active] {
                auto o = hw::GameObject::Create(name);
                // With a start position of 0, rfind can match only at the front, so this is a
                // prefix test and an "AI" further inside a name does not count.
                if (name.rfind("AI", 0) == 0) {
                    o->AddComponent<hw::BoxCollider>().size = {1.8f, 1.0f, 4.0f};
                    o->AddComponent<highwire::VehicleController>().ControlEnabled = false;
                    o->AddComponent<highwire::_Oponents>();
                }
                o->SetActive(active);
                return o;
            }};
}

// The engine is declared first and so destroyed last. The services are shared pointers kept here
// as well, which lets a test change a preference or the device after they have been registered.
struct RaceScreen {
    hw::Engine engine;
    std::shared_ptr<hw::PrefStore> prefs = std::make_shared<hw::PrefStore>("");
    std::shared_ptr<hw::Device> device;
    std::shared_ptr<hw::RemoteConfig> remote = std::make_shared<hw::RemoteConfig>();
    // Borrowed from Install and not owned here.
    highwire::AdNetworks* networks = nullptr;
    std::shared_ptr<hw::AudioMaster> audio = std::make_shared<hw::AudioMaster>();
    int levelCount = 12;
    int levelTime = 60;  // every level's limit unless `timers` says otherwise
    // Entry 0 belongs to level 1. A short list is allowed: with {30}, level 1 gets 30 and every
    // later level falls back to levelTime.
    std::vector<int> timers;
    std::vector<std::string> loads;  // scenes loaded since the start, in order

    /// On a phone identity the ad scheduler asks the test networks, which have an ad ready at once.
    explicit RaceScreen(hw::DevicePlatform platform = hw::DevicePlatform::Desktop)
        : device(std::make_shared<hw::Device>(platform, true)) {
        engine.SetService(prefs);
        engine.SetService(device);
        engine.SetService(remote);
        remote->SetValue("AdsAmount", 1);
        networks = &highwire::AdNetworks::Install(
            engine, {"app", "banner", "interstitial", "rewarded", "game", "key"});
        networks->SetLoadingTime(0);
        for (int n = 0; n < 4; ++n) networks->network(n)->SetReadiness(highwire::AdReadiness::Ready);
        engine.SetService(audio);
        engine.SetService(std::make_shared<hw::Settings>(
            hw::Settings::FromJson({{"applicationId", "com.example.game"},
                                    {"links",
                                     {{"storeAppPageUrl", "https://play.example/details?id="},
                                      {"makerStorePageUrl", "https://play.example/dev?id=7"},
                                      {"privacyPolicyUrl", "https://example.com/privacy.html"}}}})));
        device->SetReachableOverride(true);
        // Written before any scene loads, so each race starts from the same preferences. A test
        // can still overwrite them between construction and Load.
        prefs->SetInt(highwire::keys::OneTimeTutorial, 1);
        prefs->SetFloat(highwire::keys::Volume, 1.0f);
        prefs->SetFloat(highwire::keys::SoundFX, 1.0f);
        prefs->SetInt(highwire::keys::QualitySetting, 1);
    }

    /// Mode 0 plays solo level `level`; mode 1 plays race level `level` with `soloLevel` as the solo key.
    void Save(int mode, int level, int soloLevel = 2) {
        prefs->SetInt(highwire::keys::Mode, mode);
        // Both level keys are written in either mode, so nothing is left from an earlier Save.
        // Save(0, 2) stores LevelNo 1 and LevelNoSingle 2; Save(1, 5) stores LevelNo 5 and
        // LevelNoSingle 2.
        prefs->SetInt(highwire::keys::LevelNo, mode ? level : 1);
        prefs->SetInt(highwire::keys::LevelNoSingle, mode ? soloLevel : level);
    }

    // Both names are registered before the first load, so the race can leave for the menu later.
    // The menu callback builds nothing and only records that it was asked for.
    void Load() {
        engine.RegisterScene("GamePlay", [this](hw::Scene& s) { Build(s); });
        engine.RegisterScene("MainMenu", [this](hw::Scene&) { loads.push_back("MainMenu"); });
        engine.LoadSceneNow("GamePlay");
    }

    // Dereferences the instance without a check, so it may be called only once Load has created
    // the screen. The same holds for handler().
    highwire::_UIManager& ui() { return *highwire::_UIManager::instance(); }
    highwire::_LevelHandler& handler() { return *highwire::_LevelHandler::instance(); }

    /// Runs frames for this many seconds of the unscaled headless clock.
    void Seconds(double seconds) { engine.Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    /// Runs frames until the scaled clock has passed `t` seconds since the engine started.
    void UntilTime(double t) {
        while (engine.time.time < t) engine.Frame();
    }

    // A handle to a destroyed object tests false, so a missing object counts as not active. Only
    // the object's own switch is read: a child left on inside a hidden dialog still reports true.
    static bool Active(const hw::Handle<hw::GameObject>& o) { return o && o->activeSelf(); }
    // A dead label gives a visible marker, so a comparison fails with readable text instead of
    // crashing the test.
    static std::string Text(const hw::Handle<hw::Text>& label) {
        return label ? label->text : std::string("<none>");
    }
    // Returns null between a crash and the next spawn, which the tests use as the sign that the
    // car is gone.
    hw::GameObject* Car() { return engine.FindWithTag("Player"); }
    highwire::TestAdScreen& adScreen() { return networks->screen(); }
    bool BannerShown() {
        auto* banner = networks->network0().banner();
        return banner && banner->visible;
    }
    // Looks the camera up afresh at each call. The race switches the component and not the object,
    // so callers check enabled() on the result.
    hw::Camera* MainCameraComponent() {
        auto* main = engine.FindWithTag("MainCamera");
        return main ? main->GetComponent<hw::Camera>() : nullptr;
    }

    /// Drops a hazard onto the player car and runs frames until the car has gone (its wreck shows).
    void CrashCar() {
        // The ASSERT macros return from this function only, so the calling test carries on even
        // when the crash did not happen.
        auto* car = Car();
        ASSERT_NE(car, nullptr);
        // The handle turns false when the car is destroyed, whereas the raw pointer would be left
        // dangling.
        hw::Handle<hw::GameObject> before(car);
        auto& hazard = engine.CreateObject("Press");
        hazard.SetTag("Hurdles");
        // Both boxes are 1 m high and their centres are 0.6 m apart, so they overlap by 0.4 m from
        // the start. The hazard has no rigidbody and stays where it is put.
        hazard.transform().localPosition = car->transform().position() + glm::vec3(0, 0.6f, 0);
        hazard.AddComponent<hw::BoxCollider>().size = {3, 1, 5};
        // Waits one second at most and stops at the frame in which the car goes, so that the
        // caller's own timings begin at the crash.
        for (int i = 0; i < 60 && before; ++i) engine.Frame();
        ASSERT_FALSE(before) << "the car did not crash";
        // Taken away again, or it would still be lying there when a replacement car arrives.
        engine.Destroy(&hazard);
    }

    // Runs at each load of GamePlay, so a restart gets new objects and adds another entry to
    // loads. The pointers stored below lead to objects the scene owns and are good only while that
    // scene is loaded.
    void Build(hw::Scene& s) {
        loads.push_back("GamePlay");
        auto& ground = s.CreateRoot("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top at height 0. A car starting at
        // 0.6 with a box 1 m high then has 0.1 m of clearance.
        ground.transform().localPosition = {0, -0.5f, 0};
        ground.AddComponent<hw::BoxCollider>().size = {4000, 1, 4000};

        auto& adsObject = s.CreateRoot("AdsLoader");
        // The right side of an assignment is evaluated first since C++17, so the UAnalytical
        // component is added before the loader that points to it.
        adsObject.AddComponent<highwire::AdsLoader>().Analyticals =
            &adsObject.AddComponent<highwire::UAnalytical>();
        adsObject.AddComponent<highwire::OnRewardedComplete>();

        auto& setup = s.CreateRoot("LevelHandler");
        auto& handler = setup.AddComponent<highwire::_LevelHandler>();
        handler.CarPrefab.push_back(PlayerCarTemplate());
        // Opponent and wreck are pushed together, so AI3 and Wreck3 share index 3 in their two
        // lists.
        for (int i = 0; i < 10; ++i) {
            handler.AICar.push_back(BareTemplate("AI" + std::to_string(i)));
            handler.DestroyCarPrefab.push_back(BareTemplate("Wreck" + std::to_string(i), false));
        }
        for (int n = 1; n <= levelCount; ++n) {
            auto& level = s.CreateRoot("Level" + std::to_string(n));
            // The name doubles as the tag. Level roots stay at the origin, so these local
            // positions are world positions too.
            auto point = [&](const char* name, glm::vec3 at) {
                auto& o = level.AddChild(name);
                o.SetTag(name);
                o.transform().localPosition = at;
            };
            // Levels lie 100 m apart, so a car's x tells which level it was placed in: level 3 has
            // its start points at 296, 300 and 304.
            const float x = 100.0f * n;
            point("PlayerPos", {x, 0.6f, 0});
            point("LeftSidePos", {x - 4, 0.6f, 0});
            point("RightSidePos", {x + 4, 0.6f, 0});
            point("Confetti", {x, 0, 40});
            point("Baloons", {x, 0, 40});
            auto& end = level.AddChild("EndScene");
            end.SetTag("EndScene");
            // The bound is inclusive and gives thirteen children, all off, so whichever one is lit
            // later was lit by the race.
            for (int i = 0; i <= 12; ++i) end.AddChild("End" + std::to_string(i)).SetActive(false);
            // The levels repeat the same tags, so all of them start switched off and the chosen
            // one has to be switched on.
            level.SetActive(false);
            handler.Levels.push_back(&level);
            // Levels count from 1 and the lists from 0, hence the shift by one.
            const size_t entry = static_cast<size_t>(n - 1);
            handler.LevelTimer.push_back(entry < timers.size() ? timers[entry] : levelTime);
        }

        auto& mainCamera = s.CreateRoot("Main Camera");
        mainCamera.SetTag("MainCamera");
        auto& camera = mainCamera.AddComponent<hw::Camera>();
        camera.SetEnabled(false);  // on at GO
        auto& cutScene = s.CreateRoot("CutSceneCam");
        cutScene.SetTag("CutSceneCam");
        cutScene.AddComponent<hw::Camera>();
        cutScene.AddComponent<hw::Animator>();
        auto& light = s.CreateRoot("Directional Light").AddComponent<hw::Light>();
        auto& post = s.CreateRoot("PostProcessing");

        auto& canvas = s.CreateRoot("Canvas");
        // The active flag is set before the caller adds any component, so a script on a hidden
        // object is added while that object is already off.
        auto object = [&](const char* name, bool active = true) -> hw::GameObject& {
            auto& o = canvas.AddChild(name);
            o.SetActive(active);
            return o;
        };
        auto label = [&](const char* name) -> hw::Text& { return object(name).AddComponent<hw::Text>(); };
        // The counter sits on the label it drives and points back to it.
        auto counted = [&](const char* name) -> hw::Text& {
            auto& text = label(name);
            text.gameObject().AddComponent<highwire::ScoreCounter>().Counter = &text;
            return text;
        };
        auto hidden = [&](const char* name) -> hw::GameObject* { return &object(name, false); };

        auto& ui = s.CreateRoot("UIManager").AddComponent<highwire::_UIManager>();
        auto& controls = object("ControlsPanel");
        auto& group = controls.AddComponent<hw::CanvasGroup>();
        // The panel object itself is active; only its group makes it invisible and deaf to
        // touches, so a test can tell when the race hands over control.
        group.alpha = 0;
        group.interactable = false;
        group.blocksRaycasts = false;
        ui.ControlsPanel = &group;
        ui.ControlslLR = &controls.AddComponent<highwire::ControlLayout>();
        ui.Timer = &label("Timer");
        ui.MissionNo = &label("MissionNo");
        for (auto* name : {"LeftSideNos", "RightSideNos"}) {
            auto& gauge = object(name).AddComponent<hw::Image>();
            gauge.type = hw::Image::Type::Filled;
            (name[0] == 'L' ? ui.LeftSideNos : ui.RightSideNos) = &gauge;
        }
        // The order puts each number at its own index: CountDown[0] is "Go" and CountDown[3] is
        // "Three".
        for (auto* name : {"Go", "One", "Two", "Three"}) ui.CountDown.push_back(hidden(name));
        ui.skipBtn = &object("SkipBtn");
        ui.MainCamera = &mainCamera;
        ui.DirLight = &light;
        ui.CamFar = &camera;
        ui.postprocessing = &post;
        ui.clicksound = &object("Click").AddComponent<hw::AudioSource>();
        ui.BGSound = &object("Music").AddComponent<hw::AudioSource>();
        ui.SimpleLoading = &object("SimpleLoading");
        ui.CpLoading = hidden("CpLoading");
        ui.SpeedParticles = hidden("SpeedParticles");
        ui.PauseBtnB = &object("PauseBtn").AddComponent<hw::Button>();
        ui.TutorialPanel = hidden("TutorialPanel");
        ui.GasBtnT = hidden("GasBtnT");
        ui.NosBtnT = hidden("NosBtnT");
        ui.SliderTutorialimg = hidden("SliderTutorialimg");
        ui.MobileDrag = &object("MobileDrag");
        for (int i = 0; i < 6; ++i) {
            // The temporary string lives until the end of this statement, which is long enough for
            // object() to use its characters.
            auto& control = object(("TutorialButton" + std::to_string(i)).c_str());
            control.AddChild("Highlight");
            control.AddComponent<hw::Button>();
            ui.TutorialButtons.push_back(&control);
        }
        ui.TurorialObjc = {hidden("TutorialObj0"), hidden("TutorialObj1")};
        ui.Fadeinout = &object("Fadeinout");
        ui.RespawnBtn = &object("RespawnBtn").AddComponent<hw::Button>();
        ui.RespawnLife = &label("RespawnLife");

        auto& results = object("MissionClearDialog", false);
        ui.MissionClearDialog = &results;
        // The row is on but its dialog is off, so it becomes active in the hierarchy only when the
        // dialog opens.
        auto& stars = results.AddChild("Stars");
        auto& starRow = stars.AddComponent<highwire::starFxController>();
        starRow.delay = 0.3f;
        for (int i = 0; i < 3; ++i) {
            auto& star = stars.AddChild("Star" + std::to_string(i));
            star.SetActive(false);
            starRow.starFX.push_back(&star);
        }
        ui.Stars = &stars;
        ui.TimeReward = &counted("TimeReward");
        ui.ComTimingtxt = &counted("ComTimingtxt");
        ui.NetReward = &counted("NetReward");
        ui.ComTotalCoins = &counted("ComTotalCoins");
        ui.CoinsAnimation = hidden("CoinsAnimation");
        ui.CoinsAnimation->AddComponent<EnableCounter>();
        ui.LevelNextBtn = &object("LevelNextBtn");
        ui.PlayerPosition = &label("PlayerPosition");
        ui.PostionBar = &object("PostionBar");
        ui.DoubleRewardDialog = hidden("DoubleRewardDialog");
        ui.ComDoubleRewardtxt = &label("ComDoubleRewardtxt");
        ui.GameOverDialog = hidden("GameOverDialog");
        ui.GameOverTimeReward = &counted("GameOverTimeReward");
        ui.GameOverNetReward = &counted("GameOverNetReward");
        ui.GameOVerTotalCoins = &counted("GameOVerTotalCoins");
        ui.GameOverCoinsAnimation = hidden("GameOverCoinsAnimation");
        ui.skipMissionDialog = hidden("skipMissionDialog");
        ui.SkipMissionNo = &label("SkipMissionNo");
        ui.MissionFailedTxt = &object("MissionFailedTxt");
        ui.MissionSkipTxt = hidden("MissionSkipTxt");
        ui.MissionSkipNextBtn = hidden("MissionSkipNextBtn");
        auto& revive = object("ReviveDialog", false);
        auto& count = revive.AddChild("Count");
        // The label is added ahead of the counter that writes to it on the same object.
        count.AddComponent<hw::Text>();
        count.AddComponent<highwire::ReviveCounter>();
        ui.ReviveDialog = &revive;
        ui.GiveLivePanel = hidden("GiveLivePanel");
    }
};

}  // namespace race_screen_test
