/*
 * Owns every running tween as a record and moves them all once per frame in the tween stage,
 * followed by the registered TweenAnimations. Start and StartValue append a record through Push;
 * Advance adds time, writes the eased value with Apply and ends the tween with Finish. Callbacks
 * may start, kill or complete tweens in the middle of a loop, so loops that run them go by index
 * and records are only marked dead. Compact erases the marked ones once depth_ shows that no such
 * loop is left.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_animation.h"

namespace highwire {

namespace {
// Steps are float sums: a tween of 36 frames' length must end in its 36th frame, not the 37th.
constexpr double kEndTolerance = 1e-6;
// A callback chain that restarts itself would make CompleteAll endless; past this many completions
// in one call the rest is killed.
constexpr int kCompleteAllLimit = 100000;

glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
}  // namespace

// The runner has to be held by a shared_ptr, as here: otherwise weak_from_this gives an empty
// pointer and the returned Tween handles do nothing.
TweenRunner& TweenRunner::Of(hw::Engine& engine) {
    if (auto* runner = engine.GetService<TweenRunner>()) return *runner;
    auto runner = std::make_shared<TweenRunner>(engine);
    engine.SetService(runner);
    std::weak_ptr<TweenRunner> weak = runner;
    // The system holds a weak pointer so that it does not keep the runner alive by itself. The
    // engine is captured by reference and must outlive the system.
    runner->systemId_ = engine.AddSystem(hw::Stage::Tweens, [weak, &engine](float scaledStep) {
        if (auto r = weak.lock()) r->Advance(scaledStep, engine.time.unscaledDeltaTime);
    });
    return *runner;
}

TweenRunner::~TweenRunner() = default;

Tween TweenRunner::Push(Record record) {
    // Ids rise by one and are not reused, so an old handle can't reach a newer tween. They start
    // at 1, which leaves 0 for a default Tween.
    record.id = nextId_++;
    const TweenId id = record.id;
    tweens_.push_back(std::move(record));
    return Tween(weak_from_this(), id);
}

// Writes nothing to the target yet. The property must fit the component's real type, because Apply
// casts by property without checking.
Tween TweenRunner::Start(TweenProperty property, hw::GameObject* object, hw::Component* component,
                         glm::vec4 from, glm::vec4 to, float duration) {
    Record r;
    r.property = property;
    r.object = object;
    r.component = component;
    r.from = from;
    r.to = to;
    r.duration = duration;
    return Push(std::move(r));
}

Tween TweenRunner::StartValue(hw::Component& owner, float from, float to, float duration,
                              std::function<void(float)> apply) {
    Record r;
    r.property = TweenProperty::Value;
    r.component = &owner;
    r.from = glm::vec4(from, 0, 0, 0);
    r.to = glm::vec4(to, 0, 0, 0);
    r.duration = duration;
    r.apply = std::make_shared<const std::function<void(float)>>(std::move(apply));
    return Push(std::move(r));
}

TweenRunner::Record* TweenRunner::Find(TweenId id) {
    // Setters chained right after a start look for the newest record, so it is tried before the
    // binary search. The result may be a dead record waiting for Compact, and the pointer holds
    // only until a tween is added or records are erased.
    if (!tweens_.empty() && tweens_.back().id == id) return &tweens_.back();
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Record& r, TweenId value) { return r.id < value; });
    return it != tweens_.end() && it->id == id ? &*it : nullptr;
}

const TweenRunner::Record* TweenRunner::Find(TweenId id) const {
    return const_cast<TweenRunner*>(this)->Find(id);
}

// Properties of a component or a value owner are handled first; the rest share the lookup of the
// object and its transform below.
bool TweenRunner::Apply(Record& r, float e) {
    switch (r.property) {
        case TweenProperty::AnchoredPosition: {
            auto* rect = static_cast<hw::RectTransform*>(r.component.get());
            if (!rect) return false;
            rect->anchoredPosition = glm::mix(glm::vec2(r.from), glm::vec2(r.to), e);
            return true;
        }
        case TweenProperty::Color: {
            auto* graphic = static_cast<hw::Graphic*>(r.component.get());
            if (!graphic) return false;
            graphic->color = glm::mix(r.from, r.to, e);
            return true;
        }
        case TweenProperty::Value: {
            if (!r.component || !r.apply) return false;
            // The shared pointer keeps the function itself alive during its call, even if the
            // vector reallocates. From 10 to 20 at e = 0.25 it receives 12.5.
            auto apply = r.apply;  // the record may move while the function starts tweens
            (*apply)(r.from.x + (r.to.x - r.from.x) * e);
            return true;
        }
        default:
            break;
    }
    hw::GameObject* object = r.object.get();
    if (!object) return false;
    hw::Transform& t = object->transform();
    switch (r.property) {
        case TweenProperty::LocalScale:
            t.localScale = glm::mix(glm::vec3(r.from), glm::vec3(r.to), e);
            break;
        case TweenProperty::Position:
            t.SetPosition(glm::mix(glm::vec3(r.from), glm::vec3(r.to), e));
            break;
        case TweenProperty::LocalPosition:
            t.localPosition = glm::mix(glm::vec3(r.from), glm::vec3(r.to), e);
            break;
        case TweenProperty::LocalRotation:
            // glm's slerp takes the shorter way round, so one tween can't turn by more than half a
            // circle. Normalizing keeps the quaternion at unit length, also when e overshoots
            // 0..1.
            t.localRotation = glm::normalize(glm::slerp(ToQuat(r.from), ToQuat(r.to), e));
            break;
        default:
            break;
    }
    return true;
}

void TweenRunner::Finish(size_t index) {
    Record& r = tweens_[index];
    // Marked before the callback runs, so the callback sees this tween as ended and a nested
    // CompleteAll or Kill does not finish it twice.
    r.dead = true;
    // Moved out of the record because a tween started by the callback can reallocate the vector
    // and would destroy the function while it runs. A moved-from std::function has no specified
    // content, hence the explicit reset.
    auto callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    if (!callback) return;
    if (r.hasOwner && !r.owner) return;
    callback();  // may start, kill or complete tweens: `r` is not used after this
}

void TweenRunner::Advance(float scaledStep, float unscaledStep) {
    ++depth_;
    // Fixed before the loop, so tweens appended by callbacks wait for the next stage. The indices
    // stay valid because nothing is erased while depth_ is above 0.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = tweens_[i];
        if (r.dead) continue;
        r.elapsed += r.ignoreTimeScale ? unscaledStep : scaledStep;
        // A duration of zero ends in the first stage, before the division by it below.
        const bool ended = r.elapsed + kEndTolerance >= r.duration;
        const float eased = ended ? 1.0f : EaseValue(r.ease, static_cast<float>(r.elapsed / r.duration));
        // Apply may run a value function that starts tweens and moves the records. It returns
        // false only before calling that function, so `r` is still valid in this branch;
        // afterwards just the index is used.
        if (!Apply(r, eased)) {
            r.dead = true;
            continue;
        }
        if (ended) Finish(i);
    }
    const size_t animationCount = animations_.size();
    // Animations come after the tweens, so where both drive the same property of an object, the
    // animation's value stands.
    for (size_t i = 0; i < animationCount; ++i)
        if (TweenAnimation* animation = animations_[i].get()) animation->Advance(scaledStep, unscaledStep);
    --depth_;
    if (depth_ == 0) Compact();
}

void TweenRunner::KillAll() {
    for (auto& r : tweens_) {
        r.dead = true;
        r.onComplete = nullptr;
    }
    // Inside a running loop the records stay, marked dead, until the outermost call compacts them.
    if (depth_ == 0) tweens_.clear();
}

void TweenRunner::CompleteAll() {
    ++depth_;
    int completed = 0;
    // The vector grows while callbacks start tweens; the index loop takes those in as well.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        if (++completed > kCompleteAllLimit) {
            hw::LogWarning(
                "tween callbacks kept starting tweens while completing all of them; the rest were killed");
            // As depth_ is at least 1 here, this only marks the records; the Compact below removes
            // them if no outer loop is running.
            KillAll();
            break;
        }
        if (!Apply(tweens_[i], 1.0f)) {
            tweens_[i].dead = true;
            continue;
        }
        Finish(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

// A value tween belongs to its owner's object. The owner of a completion callback does not count,
// so killing that object's tweens leaves this one running.
bool TweenRunner::Targets(const Record& r, const hw::GameObject& target) const {
    if (hw::GameObject* object = r.object.get()) return object == &target;
    if (hw::Component* component = r.component.get()) return &component->gameObject() == &target;
    return false;
}

int TweenRunner::Kill(const hw::GameObject& target, bool complete) {
    ++depth_;
    int ended = 0;
    // Tweens that the callbacks start on the same target lie past this count: they keep running
    // and are not in the result.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        if (tweens_[i].dead || !Targets(tweens_[i], target)) continue;
        ++ended;
        if (complete && Apply(tweens_[i], 1.0f)) {
            Finish(i);
        } else {
            tweens_[i].dead = true;
            tweens_[i].onComplete = nullptr;
        }
    }
    --depth_;
    if (depth_ == 0) Compact();
    return ended;
}

// Dead records may still wait in the list, so its size would be too high.
size_t TweenRunner::runningCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& r) { return !r.dead; }));
}

bool TweenRunner::IsRunning(TweenId id) const {
    const Record* r = Find(id);
    return r && !r->dead;
}

void TweenRunner::AddAnimation(TweenAnimation& animation) {
    animations_.emplace_back(&animation);
}

// Erasing keeps the remaining records in order, which the binary search in Find relies on. It also
// shifts indices, so callers do this only at depth 0.
void TweenRunner::Compact() {
    std::erase_if(tweens_, [](const Record& r) { return r.dead; });
    std::erase_if(animations_, [](const hw::Handle<TweenAnimation>& a) { return !a; });
}

}  // namespace highwire
