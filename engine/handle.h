#pragma once
#include <memory>
#include <type_traits>

namespace hw {

class GameObject;
class Component;

namespace detail {
bool IsDestroyed(const GameObject& object);
bool IsDestroyed(const Component& component);
std::shared_ptr<GameObject> SharedOf(GameObject* object);
std::shared_ptr<Component> SharedOf(Component* component);
}  // namespace detail

// A weak reference to an object or a component: reads as empty once its target is destroyed,
// so a stale reference is a null check, not a crash.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        target_ = target;
        if (!target) {
            ptr_.reset();
            return;
        }
        if constexpr (std::is_base_of_v<GameObject, T>) {
            ptr_ = std::static_pointer_cast<T>(detail::SharedOf(static_cast<GameObject*>(target)));
        } else {
            ptr_ = std::static_pointer_cast<T>(detail::SharedOf(static_cast<Component*>(target)));
        }
    }

    // The target, or nullptr once it is destroyed. Valid until the end of the current frame.
    T* get() const {
        // Objects live and die on the main thread only, so a target whose owner still counts it is
        // alive: no lock (two atomic writes) just to look.
        if (!target_ || ptr_.expired() || detail::IsDestroyed(*target_)) return nullptr;
        return target_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    template <class U>
    operator Handle<U>() const requires std::is_base_of_v<U, T> {
        return Handle<U>(get());
    }

private:
    std::weak_ptr<T> ptr_;
    T* target_ = nullptr;  // what ptr_ points at, read only while ptr_ has not expired
};

}  // namespace hw
