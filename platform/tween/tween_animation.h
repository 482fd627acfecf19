#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "platform/tween/ease.h"

namespace highwire {

// One step of a content animation: the object's local position, local rotation (Euler degrees)
// or local scale goes to `target` over `duration` seconds.
struct TweenAnimationStep {
    enum class Kind { Move, Rotate, Scale };
    Kind kind = Kind::Move;
    glm::vec3 target{0.0f};
    float duration = 1.0f;
    Ease ease = Ease::Unset;
};

// A looping list of steps authored in the scene content (presses, hammers, platforms). It runs in
// the tween stage, also while its object is inactive (a hidden press keeps its rhythm), until it is
// destroyed. Each finished step raises the step-completion event. It is not one of the runner's
// tweens: killing or completing every tween leaves it running.
class TweenAnimation : public hw::Component {
  public:
    std::vector<TweenAnimationStep> steps;
    bool autoPlay = true;
    bool loop = true;  // after the last step, start again with the first
    bool ignoreTimeScale = false;

    /// Runs (or resumes where it was paused).
    void Play();
    /// Stops where it stands; Play resumes from there.
    void Pause();
    bool isPlaying() const { return playing_; }
    size_t currentStep() const { return step_; }

    /// Calls `call` after every finished step, as long as `listener` exists.
    void AddStepListener(hw::Component& listener, std::function<void()> call);
    template <class T, class Base>
    requires std::is_base_of_v<Base, T>
    void AddStepListener(T& listener, void (Base::*method)()) {
        Base* target = &listener;
        AddStepListener(listener, [target, method] { (target->*method)(); });
    }

    void Awake() override;
    void Inspect(hw::Inspector& in) const override;

    /// One tween stage (called by the tween runner).
    void Advance(float scaledStep, float unscaledStep);

  private:
    struct Listener {
        hw::Handle<hw::Component> owner;
        std::function<void()> call;
    };
    void BeginStep();
    void ApplyStep(float eased);
    void RaiseStepComplete();

    std::vector<Listener> listeners_;
    bool playing_ = false;
    bool stepBegun_ = false;
    size_t step_ = 0;
    double elapsed_ = 0;
    glm::vec3 from_{0.0f};
    glm::vec3 euler_{0.0f};  // the rotation as the steps see it, so a step to 360 turns a full circle
    bool eulerKnown_ = false;
    bool warnedEmpty_ = false;
};

}  // namespace highwire
