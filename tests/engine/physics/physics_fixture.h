/*
 * Gives physics tests a small engine with helpers to place objects, and one shared text log of the
 * reports they receive. Listen attaches a logging component that writes into the fixture's log
 * under its own prefix, Steps advances the physics, and the tests then count entries. The log
 * belongs to the fixture, so it outlives the removal of a listener during a test.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hw::testing {

// Writes every physics report it gets as "<event>:<other object>".
class ReportLog : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    std::string prefix;
    void OnTriggerEnter(Collider& other) override { Add("enter", other.gameObject().name); }
    void OnTriggerStay(Collider& other) override { Add("stay", other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { Add("exit", other.gameObject().name); }
    void OnCollisionEnter(const Collision& c) override {
        Add("collision", c.gameObject ? c.gameObject->name : std::string("?"));
        last = c;
    }
    Collision last;
    // Adds this listener's prefix before comparing, so "enter:Gate" on a listener with prefix
    // "car." counts "car.enter:Gate". The whole entry must match.
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : *log)
            if (e == prefix + entry) ++n;
        return n;
    }

  private:
    void Add(const std::string& what, const std::string& other) {
        log->push_back(prefix + what + ":" + other);
    }
};

struct PhysicsFixture {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    std::vector<std::string> log;

    // `y` is the height of the top face, not of the centre: with the defaults the centre lies at
    // -0.5. Having no Rigidbody, it is plain scenery.
    GameObject& Ground(float y = 0.0f, glm::vec3 size = {40, 1, 40}) {
        auto& g = engine.CreateObject("Ground");
        g.transform().localPosition = {0, y - size.y * 0.5f, 0};
        g.AddComponent<BoxCollider>().size = size;
        return g;
    }
    GameObject& Box(const std::string& name, glm::vec3 position, float mass = 1.0f) {
        auto& o = engine.CreateObject(name);
        o.transform().localPosition = position;
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>().mass = mass;
        return o;
    }
    GameObject& Trigger(const std::string& name, glm::vec3 position, glm::vec3 size = {2, 2, 2}) {
        auto& o = engine.CreateObject(name);
        o.transform().localPosition = position;
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return o;
    }
    ReportLog& Listen(GameObject& o, const std::string& prefix) {
        auto& r = o.AddComponent<ReportLog>();
        // Must be set before the first report arrives, since Add writes through this pointer
        // without checking it.
        r.log = &log;
        r.prefix = prefix;
        return r;
    }
    /// Entries of the shared log (readable after the listener is destroyed).
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : log)
            if (e == entry) ++n;
        return n;
    }
    // Advances physics alone, without Engine::Frame; 50 steps make one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
};

}  // namespace hw::testing
