/*
 * Owns the scenes and drives component lifecycles, with one current engine reachable through a
 * global pointer. Activation walks an object's tree and leads each component through Awake,
 * OnEnable, the Start queue and the per-frame lists; deactivation walks the same tree to stop
 * sequences and call OnDisable. Flags on each component keep these steps from repeating, even when
 * callbacks change the tree midway.
 */
#include "engine/engine.h"

#include <algorithm>

namespace hw {

namespace {
Engine* g_current = nullptr;  // the running engine, the root of every engine registry
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns the minimum without drawing from the generator. Otherwise Range(0, 3)
    // gives 0, 1 or 2, as the distribution includes both its bounds.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator_);
}

Engine::Engine(EngineConfig config) : config_(config), random_(config.seed) {
    g_current = this;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    persistent_->live_ = true;
    scene_ = std::make_unique<Scene>(*this, "");
    scene_->live_ = true;
}

Engine::~Engine() {
    // Teardown may run component code that asks for the current engine, so this one is made
    // current first. Services are cleared only after both scenes are gone.
    g_current = this;
    TearDownScene(*scene_);
    TearDownScene(*persistent_);
    asyncScene_.reset();
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    sequences_.clear();
    calls_.clear();
    services_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::MakeCurrent() {
    g_current = this;
}

void Engine::Register(Component& c) {
    if (c.registered_) return;
    c.registered_ = true;
    // The wants flags start true and are cleared by the base methods, so a component is listed
    // until its first unoverridden call shows otherwise.
    if (c.wantsUpdate_) updateList_.push_back({c.self_, &c});
    if (c.wantsFixedUpdate_) fixedList_.push_back({c.self_, &c});
    if (c.wantsLateUpdate_) lateList_.push_back({c.self_, &c});
}

void Engine::QueueStart(Component& c) {
    // Also a component still waiting in the queue may have become active and enabled.
    ++startsEpoch_;
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(c.self_);
}

void Engine::OnComponentAttached(Component& c) {
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Checked again because Awake may have disabled or destroyed the component, or deactivated its
    // object.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && o.activeInHierarchy()) {
        // Set before the callback, so a component that disables itself inside OnEnable still gets
        // its OnDisable.
        c.enabledCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
    Register(c);
}

void Engine::ActivateTree(GameObject& object) {
    if (!object.activeInHierarchy() || !object.live()) return;
    // Iterates over a copy, since callbacks may add or remove components; the loop rechecks state
    // for the same reason.
    auto components = object.components_;
    for (auto& c : components) {
        if (c->destroyed_ || !object.activeInHierarchy()) continue;
        OnComponentAttached(*c);
    }
    auto children = object.children_;
    for (auto& child : children)
        if (child->activeSelf_ && child->parent_ == &object) ActivateTree(*child);
}

void Engine::DeactivateTree(GameObject& object) {
    auto components = object.components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        // Sequences stop before OnDisable, and also for components that were not enabled.
        StopSequences(c.get(), {}, false);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    auto children = object.children_;
    for (auto& child : children)
        if (child->activeSelf_ && child->parent_ == &object) DeactivateTree(*child);
}

void Engine::EnableComponent(Component& c) {
    OnComponentAttached(c);
}

void Engine::DisableComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

}  // namespace hw
