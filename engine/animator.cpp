/*
 * Poses an object from keyframed clips, one clip per state of a small state machine. Each frame
 * Update hands its time step to Advance, which follows due transitions, moves the state's clock
 * and writes the sampled pose to the transform. Setting a parameter only stores it; it takes
 * effect when TakeTransition next reads it. The current state is an index into the public states
 * list, so reordering that list changes which state is current.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"

namespace hw {

namespace {

// Runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape the tangents there.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// currentState returns a reference, so the empty name must outlive the call.
const std::string& NoState() {
    static const std::string none;
    return none;
}

}  // namespace

AnimationKey AnimationClip::Sample(float t) const {
    if (keys.empty()) return {};
    if (keys.size() == 1) return keys.front();
    const float len = length();
    if (loop && len > 0) {
        t = std::fmod(t, len);
        // fmod keeps the sign of t: with a length of 2, -0.5 stays -0.5 and becomes 1.5 here.
        if (t < 0) t += len;
    }
    if (t <= keys.front().time) return keys.front();
    if (t >= len) return keys.back();
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float value, const AnimationKey& k) { return value < k.time; });
    // The early returns leave t after the first key and before the last, so both indices are
    // valid. With keys at 0, 1 and 3, t = 2 gives i1 = 2, i0 = 1 and u = 0.5.
    const size_t i1 = static_cast<size_t>(next - keys.begin());
    const size_t i0 = i1 - 1;
    const AnimationKey& a = keys[i0];
    const AnimationKey& b = keys[i1];
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    AnimationKey out;
    out.time = t;
    if (smooth) {
        // At either end of the clip the missing neighbour is replaced by the end key itself, even
        // when the clip loops.
        const glm::vec3& before = i0 > 0 ? keys[i0 - 1].position : a.position;
        const glm::vec3& after = i1 + 1 < keys.size() ? keys[i1 + 1].position : b.position;
        out.position = CatmullRom(before, a.position, b.position, after, u);
    } else {
        out.position = glm::mix(a.position, b.position, u);
    }
    out.rotation = glm::slerp(a.rotation, b.rotation, u);
    out.scale = glm::mix(a.scale, b.scale, u);
    return out;
}

void Animator::SetTrigger(std::string_view name) {
    triggers_[std::string(name)] = true;
}
void Animator::ResetTrigger(std::string_view name) {
    triggers_[std::string(name)] = false;
}
// Looks up without adding an entry, so a trigger that was never set reads as false.
bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
void Animator::SetInteger(std::string_view name, int value) {
    ints_[std::string(name)] = value;
}
int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetBool(std::string_view name, bool value) {
    bools_[std::string(name)] = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// Restarts the clip even if the state is already current, and poses the object at once. Triggers
// stay as they are, so one set earlier can leave the new state on the next Advance. An unknown
// name changes nothing.
bool Animator::Play(std::string_view stateName) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != stateName) continue;
        state_ = i;
        stateTime_ = 0;
        ApplyPose();
        return true;
    }
    LogWarning("Animator on " + gameObject().Path() + " has no state \"" + std::string(stateName) + "\"");
    return false;
}

const std::string& Animator::currentState() const {
    const AnimatorState* s = Current();
    return s ? s->name : NoState();
}

const AnimatorState* Animator::Current() const {
    return state_ < states.size() ? &states[state_] : nullptr;
}

// Poses the object before the first Update. Parameters set earlier are kept.
void Animator::Awake() {
    state_ = 0;
    stateTime_ = 0;
    ApplyPose();
}

void Animator::Update() {
    const Time& t = engine().time;
    Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// Transitions are tried in list order, and the first due one whose target exists wins.
bool Animator::TakeTransition() {
    const AnimatorState* s = Current();
    if (!s) return false;
    for (const auto& tr : s->transitions) {
        bool go = false;
        switch (tr.when) {
            case AnimatorTransition::When::Trigger:
                go = IsTriggerSet(tr.parameter);
                break;
            case AnimatorTransition::When::IntEquals:
                go = GetInteger(tr.parameter) == tr.value;
                break;
            case AnimatorTransition::When::BoolTrue:
                go = GetBool(tr.parameter);
                break;
            case AnimatorTransition::When::ClipEnd:
                // A clip without keys has length 0, so this is due at once.
                go = !s->clip.loop && stateTime_ >= s->clip.length();
                break;
        }
        if (!go) continue;
        auto target = std::find_if(states.begin(), states.end(),
                                   [&](const AnimatorState& st) { return st.name == tr.to; });
        if (target == states.end()) {
            LogWarning("Animator on " + gameObject().Path() + ": transition to a missing state \"" + tr.to +
                       "\"");
            continue;
        }
        // Cleared only once the target is found, so a trigger that leads to a missing state stays
        // set.
        if (tr.when == AnimatorTransition::When::Trigger) triggers_[tr.parameter] = false;
        state_ = static_cast<size_t>(target - states.begin());
        // Time past the clip's end is not carried over: leaving a 1 s clip at 1.03 s starts the
        // next at 0.
        stateTime_ = 0;
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    // A chain of transitions settles within one frame, bounded against loops between states.
    for (int i = 0; i < 8 && TakeTransition(); ++i) {
    }
    // Time moves after the transitions are checked, so a clip that ends in this step still shows
    // its last key, and its ClipEnd transition is taken on the next call.
    stateTime_ += dt * speed;
    ApplyPose();
}

// Writes only the channels the clip animates, leaving the others to whatever else moves the
// object.
void Animator::ApplyPose() {
    const AnimatorState* s = Current();
    if (!s || s->clip.keys.empty()) return;
    const AnimationKey pose = s->clip.Sample(stateTime_);
    Transform& tr = transform();
    if (s->clip.animatePosition) tr.localPosition = pose.position;
    if (s->clip.animateRotation) tr.localRotation = pose.rotation;
    if (s->clip.animateScale) tr.localScale = pose.scale;
}

void Animator::Inspect(Inspector& in) const {
    in("currentState", currentState());
    in("stateTime", stateTime_);
    nlohmann::json params = nlohmann::json::object();
    // The four maps share one JSON object, so a name used in several shows the value written last,
    // triggers over bools.
    for (auto& [k, v] : ints_) params[k] = v;
    for (auto& [k, v] : floats_) params[k] = v;
    for (auto& [k, v] : bools_) params[k] = v;
    for (auto& [k, v] : triggers_) params[k] = v;
    in("parameters", params);
    in("useUnscaledTime", useUnscaledTime);
    in("speed", speed);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& state : states) {
        nlohmann::json to = nlohmann::json::array();
        for (const auto& t : state.transitions) to.push_back(t.to);
        list.push_back({{"name", state.name},
                        {"keys", state.clip.keys.size()},
                        {"loop", state.clip.loop},
                        {"transitions", to}});
    }
    in("states", list);
}

}  // namespace hw
