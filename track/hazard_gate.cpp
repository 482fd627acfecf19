#include "track/hazard_gate.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "platform/tween/tween_animation.h"

namespace highwire {

namespace {
constexpr float Horizon = 60.0f;
}

double HazardGate::Now() const {
    return engine().time.time;
}

void HazardGate::Awake() {
    stepStarted_ = Now();
    if (auto* anim = animation.get()) anim->AddStepListener(*this, &HazardGate::StepFinished);
}

void HazardGate::StepFinished() {
    ++calls_;
    stepStarted_ = Now();
    // The animation delay holds the movement after every second step.
    if (calls_ % 2 == 0) stepStarted_ += pauseDelay;
}

void HazardGate::BarrierOpened() {
    openedAt_ = Now();
}

float HazardGate::SafeFor() const {
    const hw::GameObject* part = solid.get();
    if (kind == Kind::Barrier) {
        if (!part || part->activeSelf()) return Horizon;  // a car reaching the switch opens it
        return std::clamp(static_cast<float>(openedAt_ + barrierOpenTime - Now()), 0.0f, Horizon);
    }
    const TweenAnimation* anim = animation.get();
    if (!anim || steps.empty()) return Horizon;
    bool visible = !part || part->activeSelf();
    size_t step = anim->currentStep() % steps.size();
    float elapsed = static_cast<float>(Now() - stepStarted_);
    float t = 0.0f;
    if (elapsed < 0.0f) {  // pausing: the rest of the pause is clear
        t = -elapsed;
        elapsed = 0.0f;
    }
    int calls = calls_;
    for (int k = 0; k < 64 && t < Horizon; ++k) {
        const HazardStep& s = steps[step];
        if (visible && s.dangerFrom < s.dangerTo) {
            const float from = s.dangerFrom * s.duration, to = s.dangerTo * s.duration;
            if (elapsed < to) return std::min(Horizon, t + std::max(0.0f, from - elapsed));
        }
        t += std::max(0.0f, s.duration - elapsed);
        elapsed = 0.0f;
        ++calls;
        if (calls % 2 == 0) {
            if (hidesEverySecondCycle) visible = !visible;
            t += pauseDelay;
        }
        step = (step + 1) % steps.size();
    }
    return std::min(t, Horizon);
}

void HazardGate::Update() {
    if (hw::GameObject* zone = stopZone.get()) {
        const bool block = SafeFor() < commitTime;
        if (zone->activeSelf() != block) zone->SetActive(block);
    }
}

void HazardGate::Inspect(hw::Inspector& in) const {
    in("kind", kind == Kind::Timed ? "Timed" : "Barrier");
    in("pauseDelay", pauseDelay);
    in("hidesEverySecondCycle", hidesEverySecondCycle);
    in("animation", animation);
    in("solid", solid);
    in("stopZone", stopZone);
    in("commitTime", commitTime);
    in("zoneStart", zoneStart);
    in("dangerStart", dangerStart);
    in("dangerEnd", dangerEnd);
    in("safeFor", SafeFor());
}

}  // namespace highwire
