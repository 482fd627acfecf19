#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/cars/car_catalog.h"
#include "content/cars/car_templates.h"
#include "content/content_files.h"
#include "content/scenes.h"
#include "content/settings_panel.h"
#include "content/ui_factory.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menu/cam_lerp.h"
#include "menu/car_stat_bar.h"
#include "menu/loading_manager.h"
#include "menu/menu_manager.h"
#include "menu/rate_us.h"
#include "menu/saved_state.h"
#include "menu/setting.h"
#include "track/object_rotation.h"
#include "ui/easy_ui_animate.h"
#include "ui/score_counter.h"
#include "ui/ui_text_type_writer.h"

namespace highwire {

using namespace ui_factory;

namespace {

using MM = hw::Handle<Menu_Manager>;

std::function<void()> Call(MM m, void (Menu_Manager::*method)()) {
    return [m, method] {
        if (auto* p = m.get()) (p->*method)();
    };
}

hw::AnimationClip PulseClip() {
    hw::AnimationClip clip;
    clip.loop = true;
    clip.animatePosition = false;
    clip.animateRotation = false;
    clip.animateScale = true;
    for (auto [time, scale] :
         std::array<std::pair<float, float>, 3>{{{0.0f, 1.0f}, {0.4f, 1.1f}, {0.8f, 1.0f}}}) {
        hw::AnimationKey key;
        key.time = time;
        key.scale = glm::vec3(scale);
        clip.keys.push_back(key);
    }
    return clip;
}

// An animation controller that pulses its object, left disabled until the menu turns it on.
void AddPulse(hw::GameObject& o) {
    auto& animator = o.AddComponent<hw::Animator>();
    animator.states.push_back({"Pulse", PulseClip(), {}});
    animator.SetEnabled(false);
}

// A fade-in entrance for a level button, played each time it is enabled.
void AddEntrance(hw::GameObject& o, hw::Color color, float delay, bool enabled) {
    auto& animate = o.AddComponent<EasyUIAnimate>();
    animate.DoColorTween = true;
    animate.StartColor = {color.r, color.g, color.b, 0.0f};
    animate.EndColor = color;
    animate.DoColorTime = 0.35f;
    animate.DoColorDelay = delay;
    animate.SetEnabled(enabled);
}

std::vector<std::string> MissionStatements(hw::Engine& engine) {
    std::vector<std::string> out;
    const auto& doc = ContentFiles::Of(engine).Json("missions.json");
    if (doc.is_object() && doc.contains("missions") && doc["missions"].is_array())
        for (auto& m : doc["missions"])
            if (m.is_string()) out.push_back(m.get<std::string>());
    if (static_cast<int>(out.size()) != LevelCount) {
        hw::LogError("missions.json must hold " + std::to_string(LevelCount) + " mission statements; " +
                     std::to_string(out.size()) + " found, the rest are filled in");
        out.resize(LevelCount);
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i].empty()) out[i] = "Reach the finish of level " + std::to_string(i + 1) + ".";
    }
    return out;
}

// A level button named by its level number: child 0 the number, 1 the highest-unlocked marker,
// 2 the lock, 3 the selection marker.
hw::GameObject& MakeLevelButton(hw::GameObject& parent, int level, glm::vec2 position, bool entranceOn) {
    const hw::Color color = Rgb(60, 110, 200);
    auto& button = MakeButton(parent, std::to_string(level), Rect::At({0, 0.5f}, position, {160, 160}),
                              std::to_string(level), color);
    auto& highest = MakeImage(button.gameObject(), "Highest", Rect::At({0.5f, 1}, {0, 10}, {48, 48}),
                              Rgb(255, 200, 40), "star");
    highest.SetActive(false);
    auto& lock = MakeImage(button.gameObject(), "Lock", Rect::Center({0, 0}, {80, 80}),
                           Rgb(30, 30, 40, 0.85f), "lock");
    lock.SetActive(level != 1);
    auto& selected =
        MakeImage(button.gameObject(), "Selected", Rect::Fill(-6), Rgb(255, 220, 60), "rounded_outline");
    selected.SetActive(false);
    button.gameObject().transform().localScale = glm::vec3(0.9f);
    AddPulse(button.gameObject());
    AddEntrance(button.gameObject(), color, 0.05f * static_cast<float>((level - 1) % 5), entranceOn);
    return button.gameObject();
}

int StatPercent(float value, float best) {
    return best > 0 ? std::clamp(static_cast<int>(std::lround(100.0f * value / best)), 0, 100) : 0;
}

// The info panel of car k: child 0 the name, child 1 the "OWN" text, child 2 the five stat bars.
hw::GameObject& MakeInfoPanel(hw::GameObject& parent, const CarCatalog& catalog, int k) {
    const auto& car = catalog.car(k);
    CarStats best;
    best.topSpeed = best.acceleration = best.handling = best.nitroPower = best.mass = 0;
    for (const auto& c : catalog.cars()) {
        best.topSpeed = std::max(best.topSpeed, c.stats.topSpeed);
        best.acceleration = std::max(best.acceleration, c.stats.acceleration);
        best.handling = std::max(best.handling, c.stats.handling);
        best.nitroPower = std::max(best.nitroPower, c.stats.nitroPower);
        best.mass = std::max(best.mass, c.stats.mass);
    }
    // Car 0's panel name is no ownership key: car 0 is always owned.
    const std::string name = k == 0 ? "GunObj1" : CarOwnershipKey(k);
    auto& panel = MakeImage(parent, name, Rect::At({0, 0.5f}, {40, 0}, {440, 420}), Rgb(16, 20, 44, 0.85f));
    panel.SetActive(k == 0);
    MakeText(panel, "CarName", Rect::At({0.5f, 1}, {0, -40}, {400, 60}), car.name, 40, Rgb(255, 200, 40));
    MakeText(panel, "OwnTxt", Rect::At({0.5f, 1}, {0, -95}, {400, 40}), "", 30, Rgb(90, 220, 90));
    auto& stats = MakeGroup(panel, "Stats", Rect::At({0.5f, 0}, {0, 150}, {400, 260}));
    auto& statsAnimator = stats.AddComponent<hw::Animator>();
    {
        hw::AnimationClip open;
        open.animatePosition = open.animateRotation = false;
        open.animateScale = true;
        hw::AnimationKey a, b;
        a.scale = glm::vec3(0.85f);
        b.time = 0.4f;
        statsAnimator.states.push_back({"Open", open, {}});
        statsAnimator.states.back().clip.keys = {a, b};
    }
    const std::array<std::pair<const char*, int>, 5> rows{{
        {"SPEED", StatPercent(car.stats.topSpeed, best.topSpeed)},
        {"ACCELERATION", StatPercent(car.stats.acceleration, best.acceleration)},
        {"HANDLING", StatPercent(car.stats.handling, best.handling)},
        {"NITRO", StatPercent(car.stats.nitroPower, best.nitroPower)},
        {"WEIGHT", StatPercent(car.stats.mass, best.mass)},
    }};
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = 100.0f - 50.0f * static_cast<float>(i);
        auto& row = MakeGroup(stats, rows[i].first, Rect::Center({0, y}, {400, 44}));
        auto& slide = row.AddComponent<EasyUIAnimate>();
        slide.Move = true;
        slide.MoveStartX = -300;
        slide.MoveEndX = 0;
        slide.MoveStartY = slide.MoveEndY = y;
        slide.MoveTime = 0.3f;
        slide.MoveDelay = 0.06f * static_cast<float>(i);
        MakeText(row, "Label", Rect::At({0, 0.5f}, {0, 0}, {150, 40}), rows[i].first, 20, Rgb(220, 220, 240),
                 hw::TextAnchor::MiddleLeft);
        auto& fill =
            MakeBar(row, "Bar", Rect::At({0, 0.5f}, {155, 0}, {180, 22}), Rgb(40, 40, 70), Rgb(90, 200, 255));
        auto& value =
            MakeText(row, "Value", Rect::At({1, 0.5f}, {0, 0}, {60, 40}), "0", 22, Rgb(255, 255, 255));
        auto& counter = row.AddComponent<ScoreCounter>();
        counter.Counter = &value;
        auto& statBar = fill.gameObject().AddComponent<_CarSpecification>();
        statBar.prevalue = 0;
        statBar.BarValue = rows[i].second;
        statBar.txtvalue = &counter;
    }
    return panel;
}

hw::MeshPtr TurntableMesh() {
    hw::MeshBuilder b;
    b.Cylinder({0, 0.1f, 0}, 4.2f, 0.2f, 32, Rgb(70, 74, 90), Rgb(120, 126, 150));
    b.Cylinder({0, 0.22f, 0}, 3.8f, 0.04f, 32, Rgb(255, 170, 40), Rgb(255, 170, 40));
    return b.Build("Turntable");
}

hw::MeshPtr FloorMesh() {
    hw::MeshBuilder b;
    b.Plane({0, 0, 0}, {80, 80}, Rgb(34, 40, 62));
    return b.Build("ShowroomFloor");
}

}  // namespace

void BuildMainMenuScene(hw::Scene& scene) {
    auto& engine = hw::Engine::Current();
    const auto* prefs = engine.GetService<hw::PrefStore>();
    const auto& catalog = CarCatalog::Of(engine);
    const int carCount = catalog.size();

    // The showroom: ten cars on a turntable, a light, post-processing and the camera's stations.
    auto& camera = BuildSceneCamera(scene);
    auto& camFar = *camera.GetComponent<hw::Camera>();
    auto& light = scene.CreateRoot("Directional Light");
    light.transform().SetRotation(glm::quat(glm::radians(glm::vec3(50, -30, 0))));
    light.AddComponent<hw::Light>().shadows =
        prefs && prefs->GetInt(keys::Shadow) != 0 ? hw::LightShadows::Soft : hw::LightShadows::None;
    auto& post = scene.CreateRoot("PostProcessing");
    post.AddComponent<hw::PostProcessVolume>();
    auto& floor = scene.CreateRoot("ShowroomFloor");
    floor.AddComponent<hw::MeshFilter>(FloorMesh());
    floor.AddComponent<hw::MeshRenderer>(hw::MakeMaterial({1, 1, 1, 1}, "floor"));

    auto& stations = scene.CreateRoot("CameraStations");
    const std::array<std::pair<glm::vec3, glm::vec3>, 3> views{{
        {{0, 6, -14}, {0, 1, 0}},     // home
        {{-3, 3, -9}, {1.5f, 1, 0}},  // garage: the car beside the info panel
        {{0, 9, -18}, {0, 0, 6}},     // level choice
    }};
    for (size_t i = 0; i < views.size(); ++i) {
        auto& station = stations.AddChild("Station" + std::to_string(i));
        station.transform().localPosition = views[i].first;
        station.transform().LookAt(views[i].second);
    }
    auto& lerp = camera.AddComponent<CamLerp>();
    lerp.parent = &stations;
    lerp.time2reach = 2.0f;

    auto& turntable = scene.CreateRoot("Turntable");
    turntable.AddComponent<hw::MeshFilter>(TurntableMesh());
    turntable.AddComponent<hw::MeshRenderer>(hw::MakeMaterial({1, 1, 1, 1}, "turntable"));
    auto& spin = turntable.AddComponent<ObjectRotation>();
    spin.speed = 20;
    spin.y = true;
    auto& sparkle = scene.CreateRoot("LeftRightParticle");
    sparkle.transform().localPosition = {0, 1.2f, 0};
    auto& particle = sparkle.AddComponent<hw::ParticleSystem>(hw::ParticleKind::GiftPickup);

    auto& managerObject = scene.CreateRoot("Menu_Manager");
    auto& click = managerObject.AddComponent<hw::AudioSource>();
    click.clip = "click";
    // Before the first run's initialisation the volumes read as absent; it sets them to full.
    const bool initialised = prefs && prefs->GetInt(keys::Onetime) != 0;
    click.volume = initialised ? prefs->GetFloat(keys::SoundFX) : 1.0f;
    auto& music = scene.CreateRoot("BGMusic").AddComponent<hw::AudioSource>();
    music.clip = "music";
    music.volume = initialised ? prefs->GetFloat(keys::Volume) : 1.0f;
    music.loop = true;
    music.playOnAwake = true;
    auto& manager = managerObject.AddComponent<Menu_Manager>();
    MM m(&manager);
    manager.CamFar = &camFar;
    manager.postprocessing = &post;
    manager.LeftRightParticle = &particle;
    manager.clicksoundaudio = &click;

    for (int k = 0; k < carCount; ++k) {
        auto& car = BuildCarModel(turntable, "Car" + std::to_string(k), k);
        car.transform().localPosition = {0, 0.24f, 0};
        car.SetActive(k == 0);
        manager.StoreObject.push_back(&car);
        manager.VehiclePrice.push_back(catalog.car(k).price);
    }

    auto& canvas = MakeCanvas(scene, "Canvas");
    hw::Handle<CamLerp> cam(&lerp);
    auto camTo = [cam](int station) {
        return [cam, station] {
            auto* c = cam.get();
            if (!c) return;
            while (c->num < station) {
                const int before = c->num;
                c->OnNext();
                if (c->num == before) break;
            }
            while (c->num > station) c->OnPrevious();
        };
    };

    // The coin balance stays on top of every panel.
    auto& coinBar =
        MakeImage(canvas, "CoinBar", Rect::At({1, 1}, {-20, -20}, {260, 70}), Rgb(16, 20, 44, 0.85f));
    MakeImage(coinBar, "CoinIcon", Rect::At({0, 0.5f}, {10, 0}, {50, 50}), Rgb(255, 200, 40), "coin");
    auto& coinsTxt = MakeText(coinBar, "CoinsTxt", Rect::At({1, 0.5f}, {-15, 0}, {180, 60}), "0", 36,
                              Rgb(255, 255, 255), hw::TextAnchor::MiddleRight);
    manager.coins = &coinsTxt;

    auto& home = MakeGroup(canvas, "HomePanel", Rect::Fill());
    auto& garage = MakeGroup(canvas, "GaragePanel", Rect::Fill());
    garage.SetActive(false);
    auto& modes = MakeGroup(canvas, "ModePanel", Rect::Fill());
    modes.SetActive(false);
    auto& levels = MakeImage(canvas, "LevelSelectionpanel", Rect::Fill(), Rgb(14, 18, 40, 0.92f), "");
    auto& levelsGroup = levels.AddComponent<hw::CanvasGroup>();
    manager.LevelSelectionpanel = &levelsGroup;

    hw::Handle<hw::GameObject> homeH(&home), garageH(&garage), modesH(&modes), levelsH(&levels);
    auto show = [](std::vector<std::pair<hw::Handle<hw::GameObject>, bool>> list) {
        return [list] {
            for (auto& [h, on] : list)
                if (auto* o = h.get()) o->SetActive(on);
        };
    };
    auto withClick = [m](std::function<void()> f) {
        return [m, f] {
            if (auto* p = m.get()) p->ClickSound();
            f();
        };
    };

    // Home.
    MakeText(home, "Title", Rect::At({0.5f, 1}, {0, -90}, {900, 120}), "HIGHWIRE", 96, Rgb(255, 200, 40));
    MakeButton(home, "PlayBtn", Rect::At({0.5f, 0}, {0, 140}, {340, 110}), "PLAY", Rgb(255, 150, 30),
               withClick([show, homeH, modesH, camTo] {
                   show({{homeH, false}, {modesH, true}})();
                   camTo(2)();
               }));
    MakeButton(home, "GarageBtn", Rect::At({0, 0}, {40, 40}, {240, 90}), "GARAGE", Rgb(60, 110, 200),
               withClick([show, homeH, garageH, camTo] {
                   show({{homeH, false}, {garageH, true}})();
                   camTo(1)();
               }));
    auto& settingsBtn =
        MakeButton(home, "SettingBtn", Rect::At({0, 1}, {40, -40}, {90, 90}), "", Rgb(70, 90, 160));
    MakeImage(settingsBtn.gameObject(), "Icon", Rect::Fill(12), Rgb(255, 255, 255), "gear");
    MakeButton(home, "FreeCoinsBtn", Rect::At({1, 0}, {-40, 40}, {260, 90}), "FREE COINS", Rgb(60, 170, 90),
               withClick(Call(m, &Menu_Manager::ShowRewardedVideo)));
    MakeButton(home, "ShopBtn", Rect::At({1, 0}, {-40, 150}, {260, 90}), "SHOP", Rgb(200, 120, 40),
               withClick([m, show, homeH, garageH, camTo] {
                   if (auto* p = m.get()) p->ShopEventCall();
                   show({{homeH, false}, {garageH, true}})();
                   camTo(1)();
               }));
    MakeButton(home, "TutorialBtn", Rect::At({0, 0}, {300, 40}, {240, 90}), "TUTORIAL", Rgb(60, 110, 200),
               withClick(Call(m, &Menu_Manager::Tutorialbtn)));
    auto& side = MakeGroup(home, "Links", Rect::At({0, 0.5f}, {40, 0}, {240, 330}));
    auto& rateBtn =
        MakeButton(side, "RateBtn", Rect::Center({0, 110}, {240, 80}), "RATE US", Rgb(90, 70, 160));
    MakeButton(side, "MoreGamesBtn", Rect::Center({0, 0}, {240, 80}), "MORE GAMES", Rgb(90, 70, 160),
               withClick(Call(m, &Menu_Manager::MoreGameBtn)));
    MakeButton(side, "PrivacyBtn", Rect::Center({0, -110}, {240, 80}), "PRIVACY", Rgb(90, 70, 160),
               withClick(Call(m, &Menu_Manager::PrivacyPolicyBtn)));
    auto& quitBtn =
        MakeButton(home, "QuitBtn", Rect::At({0, 1}, {150, -40}, {90, 90}), "X", Rgb(200, 60, 60));

    // Garage.
    auto& infoPanels = MakeGroup(garage, "InfoPanels", Rect::Fill());
    for (int k = 0; k < carCount; ++k) manager.InfoPanel.push_back(&MakeInfoPanel(infoPanels, catalog, k));
    auto& priceBox =
        MakeImage(garage, "PriceBox", Rect::At({0.5f, 0}, {0, 170}, {300, 70}), Rgb(16, 20, 44, 0.85f));
    MakeImage(priceBox, "CoinIcon", Rect::At({0, 0.5f}, {10, 0}, {50, 50}), Rgb(255, 200, 40), "coin");
    manager.PriceTxt = &MakeText(priceBox, "PriceTxt", Rect::At({1, 0.5f}, {-15, 0}, {220, 60}),
                                 std::to_string(carCount > 0 ? catalog.car(0).price : 0), 36,
                                 Rgb(255, 255, 255), hw::TextAnchor::MiddleRight);
    auto& left = MakeButton(garage, "StoreLeftbtn", Rect::At({0.5f, 0.5f}, {-200, -40}, {90, 90}), "<",
                            Rgb(70, 90, 160), withClick(Call(m, &Menu_Manager::LeftBtn)));
    left.interactable = false;
    auto& right = MakeButton(garage, "StoreRightbtn", Rect::At({1, 0.5f}, {-60, -40}, {90, 90}), ">",
                             Rgb(70, 90, 160), withClick(Call(m, &Menu_Manager::Rightbtn)));
    right.interactable = carCount > 1;
    manager.StoreLeftbtn = &left;
    manager.StoreRightbtn = &right;
    auto& lock =
        MakeImage(garage, "Lock", Rect::Center({200, 120}, {90, 90}), Rgb(30, 30, 40, 0.85f), "lock");
    lock.SetActive(false);
    manager.Lock = &lock;
    auto& buy = MakeButton(garage, "Buybtn", Rect::At({0.5f, 0}, {0, 60}, {260, 90}), "BUY", Rgb(60, 170, 90),
                           withClick(Call(m, &Menu_Manager::BuyBtnFunc)));
    buy.gameObject().SetActive(false);
    manager.Buybtn = &buy.gameObject();
    auto& select = MakeButton(garage, "SelectBtn", Rect::At({0.5f, 0}, {0, 60}, {260, 90}), "SELECT",
                              Rgb(255, 150, 30), withClick([m, show, garageH, modesH, camTo] {
                                  if (auto* p = m.get()) p->SelectionBtn();
                                  show({{garageH, false}, {modesH, true}})();
                                  camTo(2)();
                              }));
    manager.SelectBtn = &select.gameObject();
    MakeButton(garage, "BackBtn", Rect::At({0, 1}, {40, -40}, {200, 80}), "BACK", Rgb(60, 60, 90),
               withClick([show, garageH, homeH, camTo] {
                   show({{garageH, false}, {homeH, true}})();
                   camTo(0)();
               }));

    // Modes and levels.
    MakeText(modes, "Title", Rect::At({0.5f, 1}, {0, -90}, {900, 100}), "CHOOSE A MODE", 64,
             Rgb(255, 200, 40));
    auto& raceList = MakeGroup(levels, "RaceList", Rect::Fill());
    auto& soloList = MakeGroup(levels, "SoloList", Rect::Fill());
    hw::Handle<hw::GameObject> raceH(&raceList), soloH(&soloList);
    MakeButton(modes, "SoloBtn", Rect::Center({-220, 0}, {360, 200}), "SOLO", Rgb(60, 110, 200),
               withClick([m, show, modesH, levelsH, raceH, soloH] {
                   if (auto* p = m.get()) p->ModeSelection(0);
                   show({{modesH, false}, {levelsH, true}, {raceH, false}, {soloH, true}})();
               }));
    MakeButton(modes, "RaceBtn", Rect::Center({220, 0}, {360, 200}), "RACE", Rgb(200, 80, 60),
               withClick([m, show, modesH, levelsH, raceH, soloH] {
                   if (auto* p = m.get()) p->ModeSelection(1);
                   show({{modesH, false}, {levelsH, true}, {raceH, true}, {soloH, false}})();
               }));
    MakeButton(modes, "BackBtn", Rect::At({0, 1}, {40, -40}, {200, 80}), "BACK", Rgb(60, 60, 90),
               withClick([show, modesH, homeH, camTo] {
                   show({{modesH, false}, {homeH, true}})();
                   camTo(0)();
               }));
    MakeButton(levels, "BackBtn", Rect::At({0, 1}, {40, -40}, {200, 80}), "BACK", Rgb(60, 60, 90),
               withClick(show({{levelsH, false}, {modesH, true}})));

    const auto missions = MissionStatements(engine);
    manager.MissionStatement = missions;

    // The race list: two rows of six.
    MakeText(raceList, "Title", Rect::At({0.5f, 1}, {0, -70}, {900, 80}), "RACE", 56, Rgb(255, 200, 40));
    auto& raceGrid = MakeGroup(raceList, "Levels", Rect::Center({0, 80}, {1160, 380}));
    for (int level = 1; level <= LevelCount; ++level) {
        const int col = (level - 1) % 6, rowIndex = (level - 1) / 6;
        auto& b = MakeLevelButton(raceGrid, level, {100.0f + 192.0f * col, 95.0f - 190.0f * rowIndex}, true);
        hw::Handle<hw::GameObject> bh(&b);
        b.GetComponent<hw::Button>()->onClick.AddListener(withClick([m, bh] {
            auto* p = m.get();
            if (auto* o = bh.get(); p && o) p->LevelBtnFunc(*o);
        }));
        manager.LevelBtn.push_back(&b);
    }
    auto& missionTxt = MakeText(raceList, "MissionTxt", Rect::At({0.5f, 0}, {-120, 150}, {900, 90}), "", 28,
                                Rgb(230, 230, 255));
    missionTxt.gameObject().AddComponent<UITextTypeWriter>();
    manager.MissionTxt = &missionTxt;
    auto& racePlay = MakeButton(raceList, "Levelbtnnextbtn", Rect::At({1, 0}, {-60, 50}, {260, 100}), "PLAY",
                                Rgb(255, 150, 30), withClick(Call(m, &Menu_Manager::LevelBtnnext)));
    manager.Levelbtnnextbtn = &racePlay.gameObject();

    // The solo list: a scroll view of three pages (levels 1-5, 6-10, 11-12).
    MakeText(soloList, "Title", Rect::At({0.5f, 1}, {0, -70}, {900, 80}), "SOLO", 56, Rgb(255, 200, 40));
    auto& view = MakeGroup(soloList, "LevelScroll", Rect::Center({0, 80}, {1000, 220}));
    auto& viewport = MakeGroup(view, "Viewport", Rect::Fill());
    // Page 2 starts 1000 units in and page 3 1978: the two page positions of the scroll bar.
    auto& content = MakeGroup(viewport, "Content", Rect{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3053.5f, 0}});
    auto& scroll = view.AddComponent<hw::ScrollRect>();
    scroll.content = content.GetComponent<hw::RectTransform>();
    scroll.viewport = viewport.GetComponent<hw::RectTransform>();
    auto& barObject =
        MakeImage(soloList, "LevelSliderSingle", Rect::Center({0, -60}, {1000, 16}), Rgb(40, 40, 70));
    auto& bar = barObject.AddComponent<hw::Scrollbar>();
    bar.size = 0.33f;
    scroll.horizontalScrollbar = &bar;
    manager.LevelSliderSingle = &bar;
    const std::array<float, 3> pageStart{0.0f, 1000.0f, 1978.0f};
    for (int level = 1; level <= LevelCount; ++level) {
        const int page = std::min((level - 1) / 5, 2);
        const int slot = (level - 1) - 5 * page;
        auto& b = MakeLevelButton(content, level,
                                  {pageStart[static_cast<size_t>(page)] + 100.0f + 200.0f * slot, 0}, false);
        hw::Handle<hw::GameObject> bh(&b);
        b.GetComponent<hw::Button>()->onClick.AddListener(withClick([m, bh] {
            auto* p = m.get();
            if (auto* o = bh.get(); p && o) p->LevelBtnFuncSingle(*o);
        }));
        manager.LevelBtnSingle.push_back(&b);
    }
    MakeButton(soloList, "PagePrevBtn", Rect::Center({-560, 80}, {80, 120}), "<", Rgb(70, 90, 160),
               withClick(Call(m, &Menu_Manager::LevelSelectionLeftBtnSingle)));
    MakeButton(soloList, "PageNextBtn", Rect::Center({560, 80}, {80, 120}), ">", Rgb(70, 90, 160),
               withClick(Call(m, &Menu_Manager::LevelSelectionRightBtnSingle)));
    auto& missionSingle = MakeText(soloList, "MissionTxtSingle", Rect::At({0.5f, 0}, {-120, 150}, {900, 90}),
                                   "", 28, Rgb(230, 230, 255));
    missionSingle.gameObject().AddComponent<UITextTypeWriter>();
    manager.MissionTxtSingle = &missionSingle;
    auto& soloPlay =
        MakeButton(soloList, "LevelbtnnextbtnSingle", Rect::At({1, 0}, {-60, 50}, {260, 100}), "PLAY",
                   Rgb(255, 150, 30), withClick(Call(m, &Menu_Manager::LevelBtnnextSingle)));
    manager.LevelbtnnextbtnSingle = &soloPlay.gameObject();
    soloList.SetActive(false);

    // Dialogs.
    auto& buyDialog = MakeImage(canvas, "BuyConfirmationDialog", Rect::Fill(), Rgb(0, 0, 0, 0.7f), "");
    auto& buyBox = MakeImage(buyDialog, "Box", Rect::Center({0, 0}, {620, 320}), Rgb(22, 28, 58));
    MakeText(buyBox, "Text", Rect::Center({0, 60}, {560, 100}), "Buy this car?", 40, Rgb(255, 255, 255));
    hw::Handle<hw::GameObject> buyH(&buyDialog);
    MakeButton(buyBox, "YesBtn", Rect::Center({-140, -80}, {220, 80}), "YES", Rgb(60, 170, 90),
               withClick(Call(m, &Menu_Manager::BuyConfirm)));
    MakeButton(buyBox, "NoBtn", Rect::Center({140, -80}, {220, 80}), "NO", Rgb(200, 60, 60),
               withClick(show({{buyH, false}})));
    buyDialog.SetActive(false);
    manager.BuyConfirmationDialog = &buyDialog;

    auto& settings = BuildSettingsPanel(canvas, false);
    settings.BGMusic = &music;
    settings.ClickSound = &click;
    settings.CamFar = &camFar;
    settings.postprocessing = &post;
    hw::Handle<hw::GameObject> settingsH(&settings.gameObject());
    settingsBtn.onClick.AddListener(withClick(show({{settingsH, true}})));

    auto& quitDialog = MakeImage(canvas, "QuitDialog", Rect::Fill(), Rgb(0, 0, 0, 0.7f), "");
    auto& quitBox = MakeImage(quitDialog, "Box", Rect::Center({0, 0}, {620, 320}), Rgb(22, 28, 58));
    MakeText(quitBox, "Text", Rect::Center({0, 60}, {560, 100}), "Do you want to quit?", 40,
             Rgb(255, 255, 255));
    hw::Handle<hw::GameObject> quitH(&quitDialog);
    MakeButton(quitBox, "YesBtn", Rect::Center({-140, -80}, {220, 80}), "YES", Rgb(200, 60, 60),
               withClick(Call(m, &Menu_Manager::Quityes)));
    MakeButton(quitBox, "NoBtn", Rect::Center({140, -80}, {220, 80}), "NO", Rgb(60, 170, 90),
               withClick(show({{quitH, false}})));
    quitDialog.SetActive(false);
    quitBtn.onClick.AddListener(withClick(show({{quitH, true}})));

    auto& rateDialog = MakeGroup(canvas, "RateDialog", Rect::Fill());
    auto& rate = rateDialog.AddComponent<RateUs>();
    hw::Handle<RateUs> r(&rate);
    auto& ratePanel = MakeImage(rateDialog, "MainPanel", Rect::Fill(), Rgb(0, 0, 0, 0.7f), "");
    auto& rateBox = MakeImage(ratePanel, "Box", Rect::Center({0, 0}, {700, 380}), Rgb(22, 28, 58));
    MakeText(rateBox, "Text", Rect::Center({0, 120}, {640, 80}), "Enjoying Highwire? Rate us!", 36,
             Rgb(255, 255, 255));
    for (int i = 0; i < 5; ++i) {
        auto& starBtn = MakeButton(rateBox, "Star" + std::to_string(i + 1),
                                   Rect::Center({-240.0f + 120 * i, 20}, {100, 100}), "", Rgb(0, 0, 0, 0));
        auto& icon = MakeImage(starBtn.gameObject(), "Icon", Rect::Fill(6), Rgb(255, 200, 40), rate.star);
        rate.Stars.push_back(icon.GetComponent<hw::Image>());
        starBtn.onClick.AddListener([r, i] {
            if (auto* p = r.get()) p->Rate(i + 1);
        });
    }
    auto& submit = MakeButton(rateBox, "SubmitButton", Rect::Center({-140, -120}, {240, 80}), "SUBMIT",
                              Rgb(60, 170, 90), [r] {
                                  if (auto* p = r.get()) {
                                      p->Submit();
                                      p->Thanks();
                                  }
                              });
    submit.gameObject().SetActive(false);
    MakeButton(rateBox, "CloseBtn", Rect::Center({140, -120}, {240, 80}), "LATER", Rgb(60, 60, 90), [r] {
        if (auto* p = r.get()) p->Close();
    });
    rate.SubmitButton = &submit.gameObject();
    rate.MainPanel = &ratePanel;
    ratePanel.SetActive(false);
    rateBtn.onClick.AddListener(withClick([r] {
        if (auto* p = r.get()) p->OpenRateUs();
    }));

    auto& loading = MakeImage(canvas, "Loading", Rect::Fill(), Rgb(10, 12, 26, 0.9f), "");
    MakeText(loading, "Text", Rect::Center({0, 0}, {600, 100}), "LOADING...", 56, Rgb(255, 200, 40));
    loading.SetActive(false);
    manager.loading = &loading;

    BuildLoadingScreen(canvas);
}

}  // namespace highwire
