#pragma once
// A small race scene built in the test: a flat track of three triangle-mesh pieces with two gifts, a
// checkpoint with its lane slots, a hazard, a finish line and a fall zone under everything; the set-up
// component with real car, opponent and wreck templates; the race screen controller with the widgets the
// car rules touch. Cars are moved by placing them: the physics world notices the move in its next step.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/pref_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/level_handler.h"
#include "race/oponents.h"
#include "race/player.h"
#include "race/spawner_helper.h"
#include "race/ui_manager.h"
#include "setup_fixture.h"

namespace race_test {

// Notes that its object was switched on.
class EnableProbe : public hw::Component {
  public:
    // The flag belongs to the test and has to outlive the object that carries this component.
    explicit EnableProbe(bool* flag) : flag_(flag) {}
    void OnEnable() override { *flag_ = true; }

  private:
    bool* flag_;
};

// The piece starts at its own origin and reaches forward to z = length, centred across x: a width
// of 12 and a length of 40 give x from -6 to 6 and z from 0 to 40.
inline hw::MeshPtr FlatPiece(float width, float length) {
    auto mesh = std::make_shared<hw::Mesh>();
    const float w = width / 2;
    mesh->positions = {{-w, 0, 0}, {w, 0, 0}, {w, 0, length}, {-w, 0, length}};
    // Both triangles are wound so that their normals, taken as the cross product of the first two
    // edges, point up (+y). Swapping two indices would turn that half of the road to face down.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

// The position is relative to the parent. A box at {0, 1, 0} under a checkpoint at z = 40
// therefore stands at z = 40, while the same box given directly to a level would stand at the
// start.
inline hw::GameObject& TriggerBox(hw::GameObject& parent, const std::string& name, const std::string& tag,
                                  glm::vec3 position, glm::vec3 size) {
    auto& o = parent.AddChild(name);
    o.SetTag(tag);
    o.transform().localPosition = position;
    auto& box = o.AddComponent<hw::BoxCollider>();
    box.size = size;
    // As a trigger the box reports cars passing through without stopping them.
    box.isTrigger = true;
    return o;
}

// A car of the race: body, box, the vehicle controller held until the start.
inline void CarBody(hw::GameObject& car) {
    auto& body = car.AddComponent<hw::Rigidbody>();
    body.mass = 1200.0f;
    auto& box = car.AddComponent<hw::BoxCollider>();
    box.size = {1.8f, 0.6f, 4.0f};
    box.center = {0, 0.6f, 0};
    car.AddComponent<highwire::VehicleController>();
}

// Returns a recipe and not a car: nothing is built until the set-up calls the function, and a new
// object comes out of every call.
inline hw::Template RaceCarTemplate(int number) {
    const std::string name = "Car" + std::to_string(number);
    // The name is captured by copy because the function runs long after this one has returned.
    return {name, [name] {
                auto car = hw::GameObject::Create(name);
                car->SetTag("Player");
                CarBody(*car);
                auto& rules = car->AddComponent<highwire::_Player>();
                auto& wreck = car->AddChild("Wreck");
                wreck.SetTag("PlayerDestroyCar");
                // The wreck is part of the car but starts hidden, so the rules have something to
                // switch on when the car is destroyed.
                wreck.SetActive(false);
                rules.DestroyCar = &wreck;
                rules.BrakeMats = hw::MakeMaterial({1, 0, 0, 1}, name + "Brake");
                return car;
            }};
}

// Unlike the player's car this one has no "Player" tag, wreck child or brake material. Searches by
// that tag therefore do not pick up an opponent.
inline hw::Template RaceOpponentTemplate(int number) {
    const std::string name = "AI" + std::to_string(number);
    return {name, [name] {
                auto car = hw::GameObject::Create(name);
                CarBody(*car);
                // CarBody has to run first, because the controller it adds is dereferenced here.
                // The opponent starts without control and waits to be released.
                car->GetComponent<highwire::VehicleController>()->ControlEnabled = false;
                car->AddComponent<highwire::AiDriver>();
                car->AddComponent<highwire::_Oponents>();
                return car;
            }};
}

// Holds the engine, the saved preferences and the scene for one test. Usual order: change the
// flags if needed, Save, Load, then use the accessors; handler() and ui() dereference objects that
// exist only after Load.
struct RaceScene {
    // Where things are along the track (z), which runs from 0 to 120 at y = 0.
    static constexpr float GiftZ[2] = {15.0f, 25.0f};
    // The hazard at 60 lies between the two checkpoints, so a car that crashes there after driving
    // the track has passed the first one and not the second.
    static constexpr float CheckpointZ[2] = {40.0f, 80.0f};
    static constexpr float HazardZ = 60.0f;
    static constexpr float FinishZ = 110.0f;

    // The engine and the test share the preference store, so values written before Load are the
    // ones the scene's components read.
    hw::Engine engine;
    std::shared_ptr<hw::PrefStore> prefs = std::make_shared<hw::PrefStore>("");
    bool runRaceScreen = false;  // false: the race screen's own start (intro, clock) stays off
    bool presetRespawn = true;

    explicit RaceScene(std::uint32_t seed = 0) : engine(SetupScene::Config(seed)) {
        engine.SetService(prefs);
    }

    void Save(int mode, int level, int car, int soloLevel = 2) {
        prefs->SetInt(highwire::keys::Mode, mode);
        // The level goes under the key that belongs to the mode and the other key gets a different
        // source. Save(0, 2, 5) writes LevelNo 1 and LevelNoSingle 2; Save(1, 3, 5) writes LevelNo
        // 3 and LevelNoSingle 2, from the default soloLevel.
        prefs->SetInt(highwire::keys::LevelNo, mode ? level : 1);
        prefs->SetInt(highwire::keys::LevelNoSingle, mode ? soloLevel : level);
        prefs->SetInt(highwire::keys::WeaponNo, car);
        // Marks the guided prompts as done, so a race does not begin with them by way of this key.
        prefs->SetInt(highwire::keys::OneTimeTutorial, 1);
    }

    void Load() {
        // The builder captures this, so the RaceScene must stay where it is for as long as the
        // engine may load the scene.
        engine.RegisterScene("GamePlay", [this](hw::Scene& s) { Build(s); });
        engine.LoadSceneNow("GamePlay");
        // A switched-off race screen is registered by hand so that the car rules can still find
        // it. This has to follow the load, because uiObject is null until the scene has been
        // built.
        if (!runRaceScreen) engine.SetInstance(&ui());
        engine.Frame();
    }

    highwire::_LevelHandler& handler() { return *highwire::_LevelHandler::instance(); }
    highwire::_UIManager& ui() { return *uiObject->GetComponent<highwire::_UIManager>(); }
    hw::GameObject* car() { return handler().SpawnCar.get(); }
    // Null when there is no car at the moment, so tests can ask in the middle of a respawn without
    // a crash.
    highwire::_Player* player() { return car() ? car()->GetComponent<highwire::_Player>() : nullptr; }
    /// The level switched on by the set-up.
    hw::GameObject* level() {
        // BuildLevel leaves its levels inactive, so the first active one is the one the set-up
        // chose; null means it has chosen none.
        for (auto& l : handler().Levels)
            if (l->activeSelf()) return l.get();
        return nullptr;
    }
    hw::GameObject* Find(const std::string& path) { return engine.FindByPath(path); }

    /// Places a car at a point of the track (x across, z along), standing on it.
    static void Put(hw::GameObject& car, float x, float z, float height = 0.05f) {
        // The identity rotation points the car along the track, +z. The speed is cleared as well,
        // or a car placed in mid-drive would carry its old motion on from the new spot.
        car.transform().SetPosition({x, height, z});
        car.transform().SetRotation(glm::quat(1, 0, 0, 0));
        if (auto* body = car.GetComponent<hw::Rigidbody>()) body->SetVelocity({0, 0, 0});
    }
    /// Drops a car far below the track, into the fall zone.
    static void Drop(hw::GameObject& car) { Put(car, 0, 60, -30); }

    // Counts 60 frames to the second and rounds to the nearest frame: 0.1 s gives 6. Without the
    // added half, a product just under a whole number would lose a frame.
    void Seconds(float s) { engine.Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Runs frames until the condition holds (at most `limit`); false when it never did.
    template <class Pred>
    bool RunUntil(Pred pred, int limit = 120) {
        // The condition is tested before each frame, so one that already holds costs no frames. It
        // is tested again after the loop, which lets the last allowed frame count but also means
        // the condition must not have side effects.
        for (int i = 0; i < limit && !pred(); ++i) engine.Frame();
        return pred();
    }

    hw::GameObject* uiObject = nullptr;

    void Build(hw::Scene& s) {
        auto& setup = s.CreateRoot("LevelHandler");
        auto& handler = setup.AddComponent<highwire::_LevelHandler>();
        // The player's cars are numbered from 0, so Save should be given a car from 0 to 2.
        for (int i = 0; i < 3; ++i) handler.CarPrefab.push_back(RaceCarTemplate(i));
        for (int i = 0; i < 10; ++i) {
            handler.AICar.push_back(RaceOpponentTemplate(i));
            handler.DestroyCarPrefab.push_back(WreckTemplate("Wreck" + std::to_string(i)));
        }
        handler.PickCheckPoint = &setup.AddComponent<hw::AudioSource>();
        handler.PickCheckPoint->clip = "checkpoint";
        // One time for each of the two levels built below.
        handler.LevelTimer = {120, 120};
        // Two identical levels: solo level 1 locks the car's turning, so most tests drive level 2.
        for (int n = 1; n <= 2; ++n) BuildLevel(s, handler, n);
        BuildRaceScreen(s);
    }

    // Builds one complete level and leaves it switched off. Both levels lie at the same place, so
    // having two active at once would double up the road and the triggers.
    void BuildLevel(hw::Scene& s, highwire::_LevelHandler& handler, int number) {
        auto& level = s.CreateRoot("Level" + std::to_string(number));
        handler.Levels.push_back(&level);
        for (int piece = 0; piece < 3; ++piece) {
            auto& road = level.AddChild("Piece" + std::to_string(piece));
            // The pieces start at z = 0, 40 and 80 and are 40 long, so they meet edge to edge, and
            // a car crosses two seams between separate meshes on its way.
            road.transform().localPosition = {0, 0, 40.0f * piece};
            road.AddComponent<hw::MeshCollider>().mesh = FlatPiece(12, 40);
        }
        // The opponents start at x = -3 and 3, in line with the two paths below; the player starts
        // between them and 2 further on.
        Point(level, "PlayerPos", "PlayerPos", {0, 0.05f, 2});
        Point(level, "LeftSidePos", "LeftSidePos", {-3, 0.05f, 0});
        Point(level, "RightSidePos", "RightSidePos", {3, 0.05f, 0});
        // The right-hand path comes first, so a driver left to itself would take it.
        for (const char* tag : {"Untagged", "LeftWayPoint"}) {
            auto& path =
                Point(level, std::string(tag) == "Untagged" ? "RightPath" : "LeftWayPoint", tag, {0, 0, 0});
            auto& line = path.AddComponent<highwire::WaypointPath>();
            line.closed = false;
            std::vector<highwire::Waypoint> points;
            // Seven points, from z = 0 to 120 in steps of 20, on x = 3 for the untagged path and x
            // = -3 for the one tagged LeftWayPoint.
            for (float z = 0; z <= 120; z += 20) points.push_back({{tag[0] == 'U' ? 3.0f : -3.0f, 0, z}});
            line.SetPoints(std::move(points));
        }
        auto& startRespawn = Point(level, "StartRespawn", "Untagged", {0, 0.05f, 5});
        // The handler has a single last checkpoint, so only level 2 may fill it. With
        // presetRespawn off, or in level 1, the race starts with none recorded.
        if (presetRespawn && number == 2) handler.PlayerLastCheckpoint = &startRespawn;
        for (int g = 0; g < 2; ++g) {
            auto& gift = TriggerBox(level, "Gift" + std::to_string(g), "Gift", {0, 1, GiftZ[g]}, {12, 2, 1});
            // The pick-up effect starts hidden, so a test can see whether taking the gift switched
            // it on.
            gift.AddChild("PickUp").SetActive(false);
        }
        auto& helper = level.AddComponent<highwire::SpawnerHelper>();
        for (int c = 0; c < 2; ++c) {
            auto& checkpoint = level.AddChild("Checkpoint" + std::to_string(c));
            checkpoint.transform().localPosition = {0, 0.05f, CheckpointZ[c]};
            TriggerBox(checkpoint, "CheckPoint", "CheckPoint", {0, 1, 0}, {12, 2, 1});
            // The slots lie 3 beyond the trigger: for the checkpoint at z = 40 they are at z = 43,
            // on the same two lanes as the paths.
            Point(checkpoint, "LeftSlot", "Untagged", {-3, 0, 3});
            Point(checkpoint, "RightSlot", "Untagged", {3, 0, 3});
            // It covers the same space as the CheckPoint box and differs only in its tag, which is
            // what tells the two apart.
            TriggerBox(checkpoint, "AICheckpoint", "AICheckpoint", {0, 1, 0}, {12, 2, 1});
            helper.Checkpoints.push_back(&checkpoint);
        }
        auto& hazard = level.AddChild("Hazard");
        hazard.SetTag("Hurdles");
        hazard.transform().localPosition = {0, 1, HazardZ};
        // Not a trigger: a car hits this box as a solid body, so a crash comes from a real
        // contact.
        hazard.AddComponent<hw::BoxCollider>().size = {12, 2, 1};
        hazard.SetActive(false);  // tests switch it on where they want a crash
        TriggerBox(level, "Finish", "MissionClear", {0, 1, FinishZ}, {12, 2, 1});
        // Far wider than the road, so a car that leaves the track sideways still falls into it.
        // Its centre is at the height and z that Drop uses.
        TriggerBox(level, "FallZone", "GameOver", {0, -30, 60}, {400, 10, 400});
        Point(level, "Confetti", "Confetti", {0, 0, FinishZ});
        Point(level, "Baloons", "Baloons", {0, 0, FinishZ});
        EndScene(level);
        level.SetActive(false);
    }

    void BuildRaceScreen(hw::Scene& s) {
        auto& root = s.CreateRoot("RaceScreen");
        uiObject = &root;
        auto& ui = root.AddComponent<highwire::_UIManager>();
        // The component is disabled while the scene is being built, before any frame can run its
        // start.
        if (!runRaceScreen) ui.SetEnabled(false);
        auto& camera = s.CreateRoot("MainCamera");
        camera.SetTag("MainCamera");
        camera.AddComponent<hw::Camera>();
        ui.MainCamera = &camera;
        // Only the widgets that the car rules touch are wired up here, so this screen is not a
        // full one.
        auto& respawn = root.AddChild("RespawnBtn");
        ui.RespawnBtn = &respawn.AddComponent<hw::Button>();
        ui.RespawnLife = &respawn.AddChild("RespawnLife").AddComponent<hw::Text>();
        ui.SpeedParticles = &root.AddChild("SpeedParticles");
        ui.Fadeinout = &root.AddChild("Fadeinout");
        ui.ControlsPanel = &root.AddChild("ControlsPanel").AddComponent<hw::CanvasGroup>();
        // The dialogs begin hidden, so finding one active later means that the rules opened it.
        for (const char* panel : {"GiveLivePanel", "ReviveDialog", "GameOverDialog", "MissionClearDialog"}) {
            auto& o = root.AddChild(panel);
            o.SetActive(false);
        }
        for (const char* prompt : {"NosBtnT", "SliderTutorialimg"}) root.AddChild(prompt).SetActive(false);
        // These lookups run after the children were made and have to find inactive ones too; a
        // name that differs from the lists above would leave a null reference.
        ui.NosBtnT = root.FindChild("NosBtnT");
        ui.SliderTutorialimg = root.FindChild("SliderTutorialimg");
        ui.GiveLivePanel = root.FindChild("GiveLivePanel");
        ui.ReviveDialog = root.FindChild("ReviveDialog");
        ui.GameOverDialog = root.FindChild("GameOverDialog");
        ui.MissionClearDialog = root.FindChild("MissionClearDialog");
    }
};

}  // namespace race_test
