/*
 * Starts tweens on transforms, UI elements and plain floats, and gives callers a small handle to
 * configure or stop them. Each start function reads the current value, packs start and end into
 * vec4s and passes them to the engine's TweenRunner, which owns the record and does the work in
 * its tween stage. The handle holds a weak pointer and an id, so each call locks the runner and
 * looks the record up again; when either is gone, the call does nothing.
 */
#include "platform/tween/tween.h"

#include "engine/engine.h"

namespace highwire {

// The elapsed time is kept, so changing the curve halfway makes the value jump to where the new
// curve stands at that moment.
Tween& Tween::SetEase(Ease ease) {
    if (auto runner = runner_.lock())
        if (auto* r = runner->Find(id_)) r->ease = ease;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto runner = runner_.lock())
        if (auto* r = runner->Find(id_)) r->ignoreTimeScale = ignore;
    return *this;
}

// Replaces an earlier callback. A dead record is refused because its completion has passed: the
// callback would not run and would just hold its captures until the record is erased.
Tween& Tween::OnComplete(hw::Component& owner, std::function<void()> callback) {
    if (auto runner = runner_.lock())
        if (auto* r = runner->Find(id_); r && !r->dead) {
            r->owner = &owner;
            // A null owner handle alone can't tell "no owner given" from "owner destroyed"; this
            // flag lets the runner skip the callback in the second case only.
            r->hasOwner = true;
            r->onComplete = std::move(callback);
        }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto runner = runner_.lock())
        if (auto* r = runner->Find(id_); r && !r->dead) {
            // Clears an owner set by the other overload, whose destruction would otherwise still
            // suppress this callback.
            r->owner = nullptr;
            r->hasOwner = false;
            r->onComplete = std::move(callback);
        }
    return *this;
}

bool Tween::IsActive() const {
    auto runner = runner_.lock();
    return runner && runner->IsRunning(id_);
}

// Marks the record instead of erasing it, since this may be called from a callback while the
// runner walks its list. IsActive turns false at once, and dropping the callback releases its
// captures.
void Tween::Kill() {
    if (auto runner = runner_.lock())
        if (auto* r = runner->Find(id_)) {
            r->dead = true;
            r->onComplete = nullptr;
        }
}

namespace {
// An object that is in no scene falls back to the current engine.
hw::Engine& EngineOf(const hw::GameObject& object) {
    if (object.scene()) return object.scene()->engine();
    return hw::Engine::Current();
}
// Stored as x, y, z, w, while glm's quaternion constructor takes w first; the runner's ToQuat must
// undo exactly this order.
glm::vec4 FromQuat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}
}  // namespace

Tween MoveAnchored(hw::RectTransform& rect, glm::vec2 to, float duration) {
    return TweenRunner::Of(rect.engine())
        .Start(TweenProperty::AnchoredPosition, nullptr, &rect, glm::vec4(rect.anchoredPosition, 0, 0),
               glm::vec4(to, 0, 0), duration);
}

// Reads the world position, whereas MoveLocalTo reads the one relative to the parent. Starting a
// second tween on the same property does not stop the first: both run, and the later one writes
// last in each stage.
Tween MoveTo(hw::Transform& transform, glm::vec3 to, float duration) {
    hw::GameObject& o = transform.gameObject();
    return TweenRunner::Of(EngineOf(o))
        .Start(TweenProperty::Position, &o, nullptr, glm::vec4(transform.position(), 0), glm::vec4(to, 0),
               duration);
}

Tween MoveLocalTo(hw::Transform& transform, glm::vec3 to, float duration) {
    hw::GameObject& o = transform.gameObject();
    return TweenRunner::Of(EngineOf(o))
        .Start(TweenProperty::LocalPosition, &o, nullptr, glm::vec4(transform.localPosition, 0),
               glm::vec4(to, 0), duration);
}

Tween ScaleTo(hw::Transform& transform, float to, float duration) {
    // The explicit vec3 selects the other overload; passing the float on would call this function
    // again. A value of 0.5 becomes (0.5, 0.5, 0.5).
    return ScaleTo(transform, glm::vec3(to), duration);
}

Tween ScaleTo(hw::Transform& transform, glm::vec3 to, float duration) {
    hw::GameObject& o = transform.gameObject();
    return TweenRunner::Of(EngineOf(o))
        .Start(TweenProperty::LocalScale, &o, nullptr, glm::vec4(transform.localScale, 0), glm::vec4(to, 0),
               duration);
}

Tween RotateLocalTo(hw::Transform& transform, glm::quat to, float duration) {
    hw::GameObject& o = transform.gameObject();
    return TweenRunner::Of(EngineOf(o))
        .Start(TweenProperty::LocalRotation, &o, nullptr, FromQuat(transform.localRotation), FromQuat(to),
               duration);
}

Tween ColorTo(hw::Graphic& graphic, hw::Color to, float duration) {
    return TweenRunner::Of(graphic.engine())
        .Start(TweenProperty::Color, nullptr, &graphic, graphic.color, to, duration);
}

// The function is not called here: it first receives a value when the runner next advances or
// completes the tween.
Tween TweenValue(hw::Component& owner, float from, float to, float duration,
                 std::function<void(float)> apply) {
    return TweenRunner::Of(owner.engine()).StartValue(owner, from, to, duration, std::move(apply));
}

}  // namespace highwire
