#pragma once
// A course and a bare car on it (no race rules): how the autopilot and the opponents' driver get along
// with a level's geometry, hazards and jumps.
#include <memory>
#include <string>
#include <vector>

#include "content/track/level_builder.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/autopilot.h"

namespace track_test {

// Notes what a car drives into.
class Probe : public hw::Component {
  public:
    std::vector<std::string> triggers;
    int crashes = 0;
    double finishedAt = -1.0;
    double fellAt = -1.0;
    void OnTriggerEnter(hw::Collider& other) override {
        const std::string& tag = other.gameObject().tag();
        triggers.push_back(tag);
        if (tag == "MissionClear" && finishedAt < 0) {
            // As the race does past the line: engine off, rolling to a stop.
            finishedAt = engine().time.time;
            if (auto* car = GetComponent<highwire::VehicleController>()) car->StopEngine();
            if (auto* rb = GetComponent<hw::Rigidbody>()) rb->drag = 2.0f;
            // Past the line a driver has nothing left to do (stopped, it would back up and retry).
            if (auto* driver = GetComponent<highwire::AiDriver>()) driver->SetEnabled(false);
        }
        if (tag == "GameOver" && fellAt < 0) fellAt = engine().time.time;
    }
    void OnCollisionEnter(const hw::Collision& c) override { crashes += c.tag == "Hurdles"; }
    bool Passed(const std::string& tag) const {
        for (const auto& t : triggers)
            if (t == tag) return true;
        return false;
    }
};

// What the race does with an opponent in a stop zone: it stands still until the zone lets it go.
class StopRule : public hw::Component {
  public:
    void OnTriggerEnter(hw::Collider& other) override {
        if (other.gameObject().tag() == "AICarStop")
            if (auto* rb = GetComponent<hw::Rigidbody>()) rb->isKinematic = true;
    }
    void OnTriggerExit(hw::Collider& other) override {
        if (other.gameObject().tag() == "AICarStop")
            if (auto* rb = GetComponent<hw::Rigidbody>()) rb->isKinematic = false;
    }
};

struct CourseDrive {
    hw::Engine engine;
    hw::GameObject* level = nullptr;

    explicit CourseDrive(int number, std::uint32_t seed = 1) : engine(Config(seed)) {
        hw::PhysicsWorld::Of(engine);
        level = &highwire::BuildLevelShell(engine.CreateObject("Levels"), number);
        level->SetActive(true);
    }
    explicit CourseDrive(highwire::LevelData data) : engine(Config(1)) {
        hw::PhysicsWorld::Of(engine);
        level = &highwire::BuildLevelShell(engine.CreateObject("Levels"), std::move(data));
        level->SetActive(true);
    }
    static hw::EngineConfig Config(std::uint32_t seed) {
        hw::EngineConfig c;
        c.seed = seed;
        return c;
    }

    hw::GameObject& Start(const char* tag) { return *engine.FindWithTag(tag); }

    /// A car at a start point, driven by the autopilot (player) or by an AiDriver on `path`.
    hw::GameObject& Car(const char* startTag, bool autopilot, const char* pathTag = nullptr) {
        hw::GameObject& at = Start(startTag);
        hw::GameObject& car = engine.CreateObject(autopilot ? "PlayerCar" : "Opponent");
        car.SetTag(autopilot ? "Player" : "Untagged");
        car.transform().localPosition = at.transform().position();
        car.transform().localRotation = at.transform().rotation();
        car.AddComponent<highwire::VehicleController>();
        auto& driver = car.AddComponent<highwire::AiDriver>();
        if (pathTag)
            if (hw::GameObject* p = engine.FindWithTag(pathTag))
                driver.Path = p->GetComponent<highwire::WaypointPath>();
        if (autopilot)
            car.AddComponent<highwire::Autopilot>();
        else
            car.AddComponent<StopRule>();
        car.AddComponent<Probe>();
        return car;
    }

    /// Runs until every probe finished or fell, or `seconds` passed.
    void RunUntilDone(float seconds) {
        const double end = engine.time.time + seconds;
        while (engine.time.time < end) {
            engine.Frame();
            bool all = true;
            for (auto* p : engine.FindObjectsOfType<Probe>())
                if (p->finishedAt < 0 && p->fellAt < 0) all = false;
            if (all) return;
        }
    }
};

}  // namespace track_test
