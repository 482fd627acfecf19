#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace hw {

// One pose of a clip, local to the animated object's parent.
struct AnimationKey {
    float time = 0;  // seconds from the start of the clip
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Keyframes of an object's local pose. Keys are in time order; a clip with one key holds a pose.
struct AnimationClip {
    std::vector<AnimationKey> keys;
    bool loop = false;
    bool animatePosition = true;
    bool animateRotation = true;
    bool animateScale = false;
    bool smooth = false;  // positions on a Catmull-Rom curve through the keys (camera flights)

    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
    /// The pose at a time; looping clips wrap, others hold their last key.
    AnimationKey Sample(float t) const;
};

// When the animator leaves a state: a trigger that was set, an int parameter that equals a value, a
// bool parameter that is true, or the end of a clip that does not loop.
struct AnimatorTransition {
    enum class When { Trigger, IntEquals, BoolTrue, ClipEnd };
    When when = When::Trigger;
    std::string parameter;
    int value = 0;
    std::string to;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::vector<AnimatorTransition> transitions;
};

// An animation controller: named parameters (ints, floats, bools, triggers) pick the state whose clip
// poses the object. The first state is the entry state. A set trigger stays set until a transition uses
// it. Runs on scaled time unless told otherwise.
class Animator : public Component {
  public:
    std::vector<AnimatorState> states;
    bool useUnscaledTime = false;
    float speed = 1.0f;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    /// Jumps to a state by name and starts its clip from the beginning; false when there is none.
    bool Play(std::string_view stateName);
    /// The current state's name (the entry state before the first frame).
    const std::string& currentState() const;
    /// Seconds the current state has played.
    float stateTime() const { return stateTime_; }

    void Awake() override;
    void Update() override;
    void Inspect(Inspector& in) const override;

    /// Follows due transitions, advances by dt and poses the object (Update with the frame's step).
    void Advance(float dt);

  private:
    const AnimatorState* Current() const;
    bool TakeTransition();
    void ApplyPose();

    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    size_t state_ = 0;
    float stateTime_ = 0;
};

}  // namespace hw
