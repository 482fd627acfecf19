/*
 * Steps reported by the content drive a pause cycle: com counts them, and an even-numbered step
 * pauses the tween and schedules ResumeAnim, which plays it again. PauseBegins and Resumed are the
 * hooks through which derived classes add a light and a hammer strike, so the timing stays in the
 * base. While comcheck is set further steps are dropped, which keeps one resumption pending per
 * pause.
 */
#include "ui/animation_delay.h"

#include <memory>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "platform/tween/tween_animation.h"
#include "track/vibrate_hammer.h"

namespace highwire {

namespace {
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr float kLightWarning = 3;  // seconds before the resumption the light turns red
constexpr float kStrikeDelay = 3;   // seconds after the resumption the hammer strikes
}  // namespace

TweenAnimation* AnimationDelayBase::Animation() {
    TweenAnimation* animation = GetComponent<TweenAnimation>();
    if (!animation)
        hw::LogWarning(TypeName() + " on " + gameObject().Path() +
                       " has no TweenAnimation to pause and play");
    return animation;
}

void AnimationDelayBase::com() {
    if (comcheck) return;
    // i still holds the count before this step: 0 on the first call, which passes, and 1 on the
    // second, which pauses.
    if (i % 2 != 0) {
        // Without an animation the pause still runs its course, with the hooks and the resumption,
        // and only a warning is logged.
        if (TweenAnimation* animation = Animation()) animation->Pause();
        pauseStartedAt_ = engine().time.time;
        Invoke(&AnimationDelayBase::ResumeAnim, Delay);
        PauseBegins();
        comcheck = true;
    }
    ++i;
}

void AnimationDelayBase::ResumeAnim() {
    comcheck = false;
    if (TweenAnimation* animation = Animation()) animation->Play();
    Resumed();
}

void AnimationDelayBase::Inspect(hw::Inspector& in) const {
    in("Delay", Delay);
    in("i", i);
    in("comcheck", comcheck);
}

// With a Delay of 5 s the light is green for 2 s and red for the last 3 s.
void AnimationDelaySignal::PauseBegins() {
    // With a Delay of 3 s or less the red comes at once, leaving no green phase.
    Invoke(&AnimationDelaySignal::Alter, Delay - kLightWarning);
    SetLight(kGreen);
}

void AnimationDelaySignal::Alter() {
    SetLight(kRed);
}

void AnimationDelaySignal::SetLight(const glm::vec4& color) {
    hw::MeshRenderer* renderer = mat.get();
    if (!renderer) {
        hw::LogWarning(TypeName() + " on " + gameObject().Path() + " has no signal light renderer (mat)");
        return;
    }
    // The light gets a material of its own first, so lights sharing one material do not switch together.
    if (!ownMaterial_ || renderer->material != ownMaterial_) {
        // Copying keeps the other settings of the shared material; a renderer without a material
        // gets a new one.
        ownMaterial_ = renderer->material ? std::make_shared<hw::Material>(*renderer->material)
                                          : hw::MakeMaterial(color);
        renderer->material = ownMaterial_;
    }
    ownMaterial_->color = color;
}

void AnimationDelaySignal::Inspect(hw::Inspector& in) const {
    AnimationDelayBase::Inspect(in);
    in("mat", mat);
}

void AnimationDelay2::Resumed() {
    Invoke(&AnimationDelay2::waitforVibrate, kStrikeDelay);
}

void AnimationDelay2::waitforVibrate() {
    if (VibrateHammer* h = hammer.get())
        h->VibrateFunc();
    else
        hw::LogWarning("AnimationDelay2 on " + gameObject().Path() + " has no hammer to strike");
}

void AnimationDelay2::Inspect(hw::Inspector& in) const {
    AnimationDelaySignal::Inspect(in);
    in("hammer", hammer);
}

}  // namespace highwire
