#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/method_key.h"
#include "engine/sequence.h"

namespace hw {

class Engine;
class GameObject;
class Transform;
class Inspector;
class Collider;
struct Collision;

// Base of every component. The lifecycle, as the engine runs it:
//   Awake      once, when the object first becomes active in a live scene (even if disabled)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (the next frame when added during Update)
//   FixedUpdate / Update / LateUpdate  per fixed step / per frame; only paid for when overridden
//   OnDisable  when it stops being active and enabled; its sequences stop for good
//   OnDestroy  at the end of the frame in which it was destroyed, or when its scene is replaced
//   OnApplicationQuit  once, when the application quits (SendApplicationQuit), before teardown
//   OnApplicationPause when the window loses or regains its focus, or a phone app leaves or returns
// Public fields are configuration set by content; constructor values are the defaults.
class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner_; }
    /// The object's transform.
    Transform& transform() const;
    /// The engine running this component's scene.
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    /// Enabling or disabling raises OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// Destroy() was called on it this frame; it goes at the end of the frame.
    bool destroyPending() const { return destroyQueued_; }

    template <class T>
    T* GetComponent() const;

    /// Called once when the object first becomes active.
    virtual void Awake() {}
    /// Called whenever the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Called once, before the first Update.
    virtual void Start() {}
    /// Called every frame; a component that does not override it is not called.
    virtual void Update() { wantsUpdate_ = false; }
    /// Called every fixed step (0.02 s of scaled time) before physics.
    virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
    /// Called every frame after tweens.
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    /// Called when the component stops being active and enabled.
    virtual void OnDisable() {}
    /// Called when the component is destroyed.
    virtual void OnDestroy() {}
    /// Called on active and enabled components when the application quits.
    virtual void OnApplicationQuit() {}
    /// Called on active and enabled components when the application pauses (true) or resumes (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Physics reports, after each physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    /// Writes the component's public fields for tools and the automation protocol.
    virtual void Inspect(Inspector&) const {}
    /// The class name, without namespaces.
    std::string TypeName() const;

    // Delayed calls, named by the method; they count scaled time, run while the object is
    // inactive and end with its destruction.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        ScheduleCall(MethodKey::Of(method), delay, -1.0f,
                     [this, method] { (static_cast<T*>(this)->*method)(); });
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float interval) {
        ScheduleCall(MethodKey::Of(method), delay, interval,
                     [this, method] { (static_cast<T*>(this)->*method)(); });
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelCalls(MethodKey::Of(method), true);
    }
    void CancelInvoke() { CancelCalls(MethodKey{}, false); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return HasCalls(MethodKey::Of(method), true);
    }
    bool IsInvoking() const { return HasCalls(MethodKey{}, false); }

    // Timed sequences. The first step runs inside StartSequence.
    void StartSequence(std::string name, Sequence sequence);
    void StartSequence(Sequence sequence) { StartSequence(std::string(), std::move(sequence)); }
    void StopSequence(std::string_view name);
    void StopAllSequences();

  private:
    friend class GameObject;
    friend class Engine;
    friend std::shared_ptr<Component> detail::SharedOf(Component*);
    friend bool detail::IsDestroyed(const Component&);

    void ScheduleCall(MethodKey key, float delay, float interval, std::function<void()> call);
    void CancelCalls(const MethodKey& key, bool matchKey);
    bool HasCalls(const MethodKey& key, bool matchKey) const;

    GameObject* owner_ = nullptr;  // the owning object outlives its components
    std::weak_ptr<Component> self_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool wantsUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool registered_ = false;  // in the per-frame lists
};

}  // namespace hw
