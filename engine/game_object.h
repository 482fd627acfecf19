#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/transform.h"

namespace hw {

class Scene;

// An object of a scene: name, tag, own active flag, an ordered list of children and components.
// Objects are created detached (for templates and scene builders) or straight into a live scene.
class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    static std::shared_ptr<GameObject> Create(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInTree_ && !destroyed_; }
    /// Activation wakes and enables the subtree; deactivation disables it and stops its sequences.
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    /// Destroy() was called on it this frame; it goes at the end of the frame.
    bool destroyPending() const { return destroyQueued_; }

    GameObject* parent() const { return parent_; }
    GameObject& root();
    size_t childCount() const { return children_.size(); }
    /// Child i in order, or nullptr when there is no such child.
    GameObject* GetChild(size_t index) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    /// The first direct child with this name, active or not.
    GameObject* FindChild(std::string_view childName) const;
    /// Moves under a new parent (nullptr: a root of the same scene); keeps the world pose when asked.
    void SetParent(GameObject* newParent, bool keepWorldPose = true);
    /// Creates a child object; in a live scene it is woken at once.
    GameObject& AddChild(std::string childName);
    /// Adds a detached tree as the last child.
    GameObject& AdoptChild(std::shared_ptr<GameObject> child);
    int SiblingIndex() const;
    /// Names from the scene root joined by "/", with "[i]" among siblings of the same name.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        // A type that declares none of the per-frame calls (nor does any base below Component) is kept
        // out of those lists from the start, rather than from the first call it would have had: a
        // component of an object not active yet would otherwise sit in them, asked every pass.
        using Call = void (Component::*)();
        if constexpr (std::is_same_v<decltype(&T::Update), Call>) component->wantsUpdate_ = false;
        if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Call>) component->wantsFixedUpdate_ = false;
        if constexpr (std::is_same_v<decltype(&T::LateUpdate), Call>) component->wantsLateUpdate_ = false;
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    /// The component as a T, or nullptr. A final T has no subclasses, so comparing the exact type is
    /// enough, and far cheaper than a cast that walks the type's bases.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    Scene* scene() const { return scene_; }
    /// Whether a RectTransform lays the object out (kept so 3D transforms skip the component scan).
    bool hasRectTransform() const { return hasRectTransform_; }
    void RefreshRectTransformFlag();
    /// True when the object belongs to a scene whose lifecycle runs.
    bool live() const;

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    explicit GameObject(std::string n);
    void Attach(std::shared_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    void RemoveChild(GameObject* child);
    // Called wherever an object's own flag or its parent changes: the whole subtree below may follow.
    void RefreshActiveInTree();
    // Tells the engine of the scene, if any, that look-ups over the tree may now answer otherwise.
    void NoteTreeChange();

    std::string tag_ = "Untagged";
    Transform transform_;
    bool activeSelf_ = true;
    // Whether it and every ancestor are active: asked for every component in every pass of a frame,
    // so it is kept up to date rather than found by walking up the tree.
    bool activeInTree_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool hasRectTransform_ = false;
    GameObject* parent_ = nullptr;  // the parent owns this object
    Scene* scene_ = nullptr;        // the scene owns its roots
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace hw
