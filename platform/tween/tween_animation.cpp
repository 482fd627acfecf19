/*
 * Plays a list of move, rotate and scale steps on the component's own object. Awake registers it
 * with the TweenRunner, whose tween stage then calls Advance. Advance adds the frame's time, lets
 * BeginStep capture the start value once per step, writes the eased value through ApplyStep and
 * raises the listeners when a step ends. Time left over from a finished step flows into the next,
 * so the rhythm does not depend on the frame rate.
 */
#include "platform/tween/tween_animation.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "platform/tween/tween_runner.h"

namespace highwire {

namespace {
// Elapsed time is a sum of float steps and can land just short of the end: 0.4999995 s of a 0.5 s
// step counts as finished.
constexpr double kEndTolerance = 1e-6;

const char* KindName(TweenAnimationStep::Kind kind) {
    switch (kind) {
        case TweenAnimationStep::Kind::Move:
            return "Move";
        case TweenAnimationStep::Kind::Rotate:
            return "Rotate";
        case TweenAnimationStep::Kind::Scale:
            return "Scale";
    }
    return "Move";
}
}  // namespace

void TweenAnimation::Awake() {
    TweenRunner::Of(engine()).AddAnimation(*this);
    // Sets the flag but does not clear it, so a Play made before Awake survives even without
    // autoPlay.
    if (autoPlay) playing_ = true;
}

void TweenAnimation::Play() {
    playing_ = true;
}
void TweenAnimation::Pause() {
    playing_ = false;
}

// The handle lets a destroyed listener be noticed and dropped. Adding the same listener twice
// makes it run twice per step.
void TweenAnimation::AddStepListener(hw::Component& listener, std::function<void()> call) {
    listeners_.push_back({hw::Handle<hw::Component>(&listener), std::move(call)});
}

void TweenAnimation::BeginStep() {
    const TweenAnimationStep& s = steps[step_];
    hw::Transform& t = transform();
    switch (s.kind) {
        case TweenAnimationStep::Kind::Move:
            from_ = t.localPosition;
            break;
        case TweenAnimationStep::Kind::Scale:
            from_ = t.localScale;
            break;
        case TweenAnimationStep::Kind::Rotate:
            // Angles are read from the transform once and then tracked in euler_, because a
            // rotation read back can't tell 360 degrees from 0. After a step to 360, a step to 0
            // therefore turns all the way back. Changes made to the rotation from outside are
            // overwritten by the next rotate step.
            if (!eulerKnown_) euler_ = t.localEulerAngles();
            eulerKnown_ = true;
            from_ = euler_;
            break;
    }
    stepBegun_ = true;
}

void TweenAnimation::ApplyStep(float eased) {
    const TweenAnimationStep& s = steps[step_];
    // An eased value above 1 extrapolates: from 0 to 10 at 1.1 gives 11, which is how back and
    // elastic curves overshoot.
    const glm::vec3 value = glm::mix(from_, s.target, eased);
    hw::Transform& t = transform();
    switch (s.kind) {
        case TweenAnimationStep::Kind::Move:
            t.localPosition = value;
            break;
        case TweenAnimationStep::Kind::Scale:
            t.localScale = value;
            break;
        case TweenAnimationStep::Kind::Rotate:
            euler_ = value;
            t.SetLocalEulerAngles(value);
            break;
    }
}

void TweenAnimation::RaiseStepComplete() {
    // Works on a copy because a call may add listeners and so reallocate the vector; those added
    // now first hear of the next finished step. The owner is tested right before its call, as an
    // earlier listener may have destroyed it.
    auto listeners = listeners_;
    for (auto& l : listeners)
        if (l.owner) l.call();
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
}

void TweenAnimation::Advance(float scaledStep, float unscaledStep) {
    if (!playing_) return;
    if (steps.empty()) {
        if (!warnedEmpty_)
            hw::LogWarning("TweenAnimation on " + gameObject().Path() + " has no steps to play");
        warnedEmpty_ = true;
        return;
    }
    elapsed_ += ignoreTimeScale ? unscaledStep : scaledStep;
    // Steps of no length would otherwise loop forever within one frame.
    int budget = 1000;
    while (playing_ && !steps.empty()) {
        // The public list may have been shortened since the last frame.
        if (step_ >= steps.size()) step_ = 0;
        if (!stepBegun_) BeginStep();
        const TweenAnimationStep& s = steps[step_];
        // A negative duration counts as zero. Such a step fails the test below and ends at once,
        // so the division by length is not reached with zero.
        const double length = std::max(0.0f, s.duration);
        if (elapsed_ + kEndTolerance < length) {
            ApplyStep(EaseValue(s.ease, static_cast<float>(elapsed_ / length)));
            return;
        }
        ApplyStep(1.0f);
        // With steps of 0.1 s and 0.25 s elapsed, two steps finish in this frame and the third
        // starts at 0.05 s, halfway. The max absorbs the small negative rest that the tolerance
        // can leave.
        elapsed_ = std::max(0.0, elapsed_ - length);
        stepBegun_ = false;
        // The index and the playing flag are settled before the listeners run, so a Play called by
        // a listener after the last step is not undone.
        if (++step_ >= steps.size()) {
            step_ = 0;
            if (!loop) playing_ = false;
        }
        RaiseStepComplete();  // listeners may pause or play
        if (--budget == 0) {
            // Drops the backlog, so the next frame starts with just its own time.
            elapsed_ = 0;
            return;
        }
    }
}

void TweenAnimation::Inspect(hw::Inspector& in) const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& s : steps)
        list.push_back({{"kind", KindName(s.kind)},
                        {"target", {s.target.x, s.target.y, s.target.z}},
                        {"duration", s.duration},
                        {"ease", std::string(EaseName(s.ease))}});
    in("steps", list);
    in("autoPlay", autoPlay);
    in("loop", loop);
    in("ignoreTimeScale", ignoreTimeScale);
    in("isPlaying", playing_);
    in("currentStep", step_);
}

}  // namespace highwire
