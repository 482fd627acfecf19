#include "track/hazard_gate.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "platform/tween/tween_animation.h"
#include "track/hurdle_hydrolic.h"
#include "ui/animation_delay.h"

namespace highwire {

namespace {
constexpr float Horizon = 60.0f;
}

double HazardGate::Now() const {
    return engine().time.time;
}

namespace {

// The gates that have woken, kept so that drivers need not search the scene for them.
struct AwakeGates {
    std::vector<hw::Handle<HazardGate>> gates;
};

AwakeGates& AwakeGatesOf(hw::Engine& engine) {
    if (auto* g = engine.GetService<AwakeGates>()) return *g;
    engine.SetService(std::make_shared<AwakeGates>());
    return *engine.GetService<AwakeGates>();
}

}  // namespace

const std::vector<hw::Handle<HazardGate>>& HazardGate::AllAwake(hw::Engine& engine) {
    auto& gates = AwakeGatesOf(engine).gates;
    std::erase_if(gates, [](const hw::Handle<HazardGate>& g) { return !g; });
    return gates;
}

void HazardGate::Awake() {
    lastStep_ = Now();
    if (auto* anim = animation.get()) anim->AddStepListener(*this, &HazardGate::StepFinished);
    AwakeGatesOf(engine()).gates.emplace_back(this);
}

void HazardGate::StepFinished() {
    lastStep_ = Now();
}

void HazardGate::BarrierOpened() {
    openedAt_ = Now();
}

template <class Visit>
void HazardGate::ForEachDanger(Visit visit) const {
    const hw::GameObject* part = solid.get();
    if (kind == Kind::Barrier) {
        // A car reaching the switch opens a standing barrier; an open one is back after its time.
        if (!part || part->activeSelf()) return;
        visit(std::max(0.0f, static_cast<float>(openedAt_ + barrierOpenTime - Now())), Horizon);
        return;
    }
    const TweenAnimation* anim = animation.get();
    if (!anim || steps.empty()) return;
    const AnimationDelayBase* pause = delay.get();
    const HurdleHydrolic* hider = hydrolic.get();
    // The step under way began when the latest one finished or, if that began a pause, when the
    // pause is due to end.
    double stepStarted = lastStep_;
    if (pause && pause->PauseStartedAt() >= lastStep_) stepStarted = pause->PauseStartedAt() + pause->Delay;
    bool visible = !part || part->activeSelf();
    size_t step = anim->currentStep() % steps.size();
    float elapsed = static_cast<float>(Now() - stepStarted);
    float t = 0.0f;
    if (elapsed < 0.0f) {  // pausing: the rest of the pause is clear
        t = -elapsed;
        elapsed = 0.0f;
    }
    // Both count step calls and act on every second one, as they will at each coming step.
    int pauseCalls = pause ? pause->StepCalls() : 0;
    int hideCalls = hider ? hider->i : 0;
    for (int k = 0; k < 64 && t < Horizon; ++k) {
        const HazardStep& s = steps[step];
        if (visible && s.dangerFrom < s.dangerTo) {
            const float from = s.dangerFrom * s.duration, to = s.dangerTo * s.duration;
            if (elapsed < to && !visit(t + std::max(0.0f, from - elapsed), t + (to - elapsed))) return;
        }
        t += std::max(0.0f, s.duration - elapsed);
        elapsed = 0.0f;
        if (hider && hideCalls++ % 2 != 0) visible = !visible;
        if (pause && pauseCalls++ % 2 != 0) t += pause->Delay;
        step = (step + 1) % steps.size();
    }
}

float HazardGate::SafeFor() const {
    float safe = Horizon;
    ForEachDanger([&](float from, float) {
        safe = from;
        return false;
    });
    return std::min(safe, Horizon);
}

float HazardGate::ClearIn(float need) const {
    float clearFrom = 0.0f;
    bool found = false;
    ForEachDanger([&](float from, float to) {
        if (from - clearFrom >= need) {
            found = true;
            return false;
        }
        clearFrom = std::max(clearFrom, to);
        return true;
    });
    if (!found && Horizon - clearFrom < need) return Horizon;
    return std::min(clearFrom, Horizon);
}

void HazardGate::Update() {
    if (hw::GameObject* zone = stopZone.get()) {
        const float safe = SafeFor();
        const bool block = zone->activeSelf() ? safe < commitTime : safe < std::min(rollTime, commitTime);
        if (zone->activeSelf() != block) zone->SetActive(block);
    }
}

void HazardGate::Inspect(hw::Inspector& in) const {
    in("kind", kind == Kind::Timed ? "Timed" : "Barrier");
    in("animation", animation);
    in("delay", delay);
    in("hydrolic", hydrolic);
    in("solid", solid);
    in("stopZone", stopZone);
    in("commitTime", commitTime);
    in("rollTime", rollTime);
    in("zoneStart", zoneStart);
    in("dangerStart", dangerStart);
    in("dangerEnd", dangerEnd);
    in("safeFor", SafeFor());
}

}  // namespace highwire
