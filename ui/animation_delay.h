#pragma once
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/mesh_renderer.h"

namespace highwire {

class TweenAnimation;
class VibrateHammer;

// Pauses the object's content animation for `Delay` scaled seconds after every second step:
// the 1st, 3rd, 5th ... step calls pass, the 2nd, 4th, 6th ... pause. Step calls that arrive
// during a pause are ignored and not counted. The family members differ only in what they add at
// the pause and at the resumption.
class AnimationDelayBase : public hw::Component {
  public:
    float Delay = 0;

    /// Called by the content at each step completion of the object's animation.
    void com();
    void ResumeAnim();
    void Inspect(hw::Inspector& in) const override;

    /// Step calls counted so far.
    int StepCalls() const { return i; }
    /// When the latest pause began, on the scaled clock (long ago before the first).
    double PauseStartedAt() const { return pauseStartedAt_; }

  protected:
    virtual void PauseBegins() {}
    virtual void Resumed() {}

  private:
    TweenAnimation* Animation();

    int i = 0;
    bool comcheck = false;  // a pause is under way
    double pauseStartedAt_ = -1e9;
};

class AnimationDelay : public AnimationDelayBase {};

// Adds a signal light: green when the pause begins, red 3 s before the movement resumes.
class AnimationDelaySignal : public AnimationDelayBase {
  public:
    hw::Handle<hw::MeshRenderer> mat;

    void Alter();
    void Inspect(hw::Inspector& in) const override;

  protected:
    void PauseBegins() override;
    void SetLight(const glm::vec4& color);

  private:
    hw::MaterialPtr ownMaterial_;
};

class AnimationDelay1 : public AnimationDelaySignal {};

// Also lets the linked hammer strike (vibrate) 3 s after the movement resumes.
class AnimationDelay2 : public AnimationDelaySignal {
  public:
    hw::Handle<VibrateHammer> hammer;

    void waitforVibrate();
    void Inspect(hw::Inspector& in) const override;

  protected:
    void Resumed() override;
};

}  // namespace highwire
