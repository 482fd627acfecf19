/*
 * Builds just enough of a race to see which level, car and opponents the set-up chooses. Save
 * stores the choice in preferences, Load registers Build as the GamePlay scene and loads it, and
 * the level handler created there works from what was saved. Build reads levelCount and carCount,
 * so both are set before Load. Names, positions and time limits differ from entry to entry, so a
 * result shows where it came from.
 */
#pragma once
// A small race scene for the set-up rules: a level handler with car, opponent and wreck templates and
// two levels holding the tagged start points and the finish scenery.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "race/car_positions.h"
#include "race/level_handler.h"
#include "race/oponents.h"
#include "race/player.h"
#include "race/spawner_helper.h"

namespace race_test {

// The car has a script but no collider or rigidbody, so it neither falls nor collides and stays
// where the set-up puts it. The numbered name tells which template was used.
inline hw::Template CarTemplate(const std::string& name) {
    return {name, [name] {
                auto car = hw::GameObject::Create(name);
                car->SetTag("Player");
                car->AddComponent<highwire::_Player>();
                return car;
            }};
}

// Carries no tag, so a search for "Player" cannot return an opponent.
inline hw::Template OpponentTemplate(const std::string& name) {
    return {name, [name] {
                auto car = hw::GameObject::Create(name);
                car->AddComponent<highwire::_Oponents>();
                return car;
            }};
}

inline hw::Template WreckTemplate(const std::string& name) {
    return {name, [name] {
                auto wreck = hw::GameObject::Create(name);
                wreck->SetActive(false);
                return wreck;
            }};
}

// The position is local to the parent, which equals the world position for levels at the origin.
// The yaw is in degrees about the vertical axis.
inline hw::GameObject& Point(hw::GameObject& parent, const std::string& name, const std::string& tag,
                             glm::vec3 position, float yawDegrees = 0.0f) {
    auto& o = parent.AddChild(name);
    o.SetTag(tag);
    o.transform().localPosition = position;
    o.transform().localRotation = hw::EulerDegrees({0, yawDegrees, 0});
    return o;
}

// The finish scenery: children 0..12, places 1..3 as children 2..4 with a model of every car.
inline hw::GameObject& EndScene(hw::GameObject& level) {
    auto& end = level.AddChild("EndScene");
    end.SetTag("EndScene");
    for (int i = 0; i <= 12; ++i) {
        auto& child = end.AddChild("End" + std::to_string(i));
        child.SetActive(false);
        // A place sits one child further on than its number: place 1 is child 2 and place 3 is
        // child 4.
        if (i >= 2 && i <= 4) {
            auto& place = child.AddComponent<highwire::CarPositions>();
            // Ten models match the ten opponent templates, and all start hidden so that a test can
            // see which one was lit.
            for (int car = 0; car < 10; ++car) {
                auto& model = child.AddChild("Model" + std::to_string(car));
                model.SetActive(false);
                place.Cars.push_back(&model);
            }
        }
    }
    return end;
}

struct SetupScene {
    hw::Engine engine;
    std::shared_ptr<hw::PrefStore> prefs = std::make_shared<hw::PrefStore>("");
    int levelCount = 2;
    int carCount = 3;

    explicit SetupScene(std::uint32_t seed = 0) : engine(Config(seed)) { engine.SetService(prefs); }
    // Static because it runs while the engine member is still being constructed, before the rest
    // of the object exists.
    static hw::EngineConfig Config(std::uint32_t seed) {
        hw::EngineConfig c;
        c.seed = seed;
        return c;
    }

    // The car number goes under the WeaponNo key. Save(0, 1, 2) stores LevelNo 1, LevelNoSingle 1
    // and WeaponNo 2; in mode 1 the level goes to LevelNo and soloLevel to LevelNoSingle.
    void Save(int mode, int level, int car, int soloLevel = 2) {
        prefs->SetInt(highwire::keys::Mode, mode);
        prefs->SetInt(highwire::keys::LevelNo, mode ? level : 1);
        prefs->SetInt(highwire::keys::LevelNoSingle, mode ? soloLevel : level);
        prefs->SetInt(highwire::keys::WeaponNo, car);
    }

    // The callback keeps a pointer to this object, which must stay in place while the engine can
    // load the scene.
    void Load() {
        engine.RegisterScene("GamePlay", [this](hw::Scene& s) { Build(s); });
        engine.LoadSceneNow("GamePlay");
    }

    // Valid only after Load, since the instance is dereferenced without a check.
    highwire::_LevelHandler& handler() { return *highwire::_LevelHandler::instance(); }

    // Level n's start point sits at x = 100 n, so a spawn shows which level was switched on.
    void Build(hw::Scene& s) {
        auto& setup = s.CreateRoot("LevelHandler");
        auto& handler = setup.AddComponent<highwire::_LevelHandler>();
        for (int i = 0; i < carCount; ++i)
            handler.CarPrefab.push_back(CarTemplate("Car" + std::to_string(i)));
        for (int i = 0; i < 10; ++i) {
            handler.AICar.push_back(OpponentTemplate("AI" + std::to_string(i)));
            handler.DestroyCarPrefab.push_back(WreckTemplate("Wreck" + std::to_string(i)));
        }
        for (int n = 1; n <= levelCount; ++n) {
            auto& level = s.CreateRoot("Level" + std::to_string(n));
            const float x = 100.0f * n;
            // Turned by 90 degrees, unlike the other points, so a spawn that took the position but
            // lost the rotation would show.
            Point(level, "PlayerPos", "PlayerPos", {x, 1, 0}, 90);
            Point(level, "LeftSidePos", "LeftSidePos", {x - 3, 1, 0});
            Point(level, "RightSidePos", "RightSidePos", {x + 3, 1, 0});
            Point(level, "LeftWayPoint", "LeftWayPoint", {x, 0, 0});
            Point(level, "Confetti", "Confetti", {x, 0, 50});
            Point(level, "Baloons", "Baloons", {x, 0, 50});
            EndScene(level);
            // Switched off once filled, so that a level found on after loading was switched on by
            // the set-up.
            level.SetActive(false);
            handler.Levels.push_back(&level);
            // The limits differ, 60 for level 1 and 120 for level 2, so the limit in use also
            // tells the level.
            handler.LevelTimer.push_back(60 * n);
        }
    }
};

}  // namespace race_test
