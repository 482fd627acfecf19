/*
 * Keeps a tree of scene objects consistent while it is edited: parent links, owning child lists,
 * cached active flags and scene pointers. An edit changes the links or flags first, refreshes the
 * cached active state down the subtree and tells the engine the tree changed. Only after that, and
 * only in a live scene, does the engine activate or deactivate the subtree, so it works on
 * finished links. Handles reach objects and components through the small detail functions at the
 * top.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/rect_transform.h"

namespace hw {

namespace detail {
bool IsDestroyed(const GameObject& object) {
    return object.destroyed();
}
bool IsDestroyed(const Component& component) {
    return component.destroyed_;
}
// Throws std::bad_weak_ptr unless a shared_ptr already owns the object, so no Handle to it can be
// made from inside its constructor.
std::shared_ptr<GameObject> SharedOf(GameObject* object) {
    return object->shared_from_this();
}
std::shared_ptr<Component> SharedOf(Component* component) {
    return component->self_.lock();
}
}  // namespace detail

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}
GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
    // The constructor is private, which rules out make_shared; building the shared_ptr here is
    // also what makes shared_from_this work later.
    return std::shared_ptr<GameObject>(new GameObject(std::move(name)));
}

// Trusts the parent's cached flag, so it must run from the top down: a node stores its own flag
// before its children read it. With A > B > C all active, switching B off clears B, then C;
// switching C off afterwards finds it already false and stops.
void GameObject::RefreshActiveInTree() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInTree_);
    if (now == activeInTree_) return;  // nothing below changes either
    activeInTree_ = now;
    for (auto& c : children_) c->RefreshActiveInTree();
}

void GameObject::NoteTreeChange() {
    if (scene_) scene_->engine().NoteTreeChange();
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    NoteTreeChange();
}

bool GameObject::live() const {
    return scene_ && scene_->live() && !destroyed_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag changes, to tell a real transition from a flag set under an inactive
    // parent. In that second case both states are false and the engine is not called.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInTree();
    NoteTreeChange();
    if (!live()) return;
    if (wasActive && !active) scene_->engine().DeactivateTree(*this);
    if (!wasActive && activeInHierarchy()) scene_->engine().ActivateTree(*this);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName && !c->destroyed_) return c.get();
    return nullptr;
}

int GameObject::SiblingIndex() const {
    // A detached root has no sibling list, so it searches its own children, where it can't be, and
    // gets -1.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

std::string GameObject::Path() const {
    const auto* siblings = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    std::string own = name;
    if (siblings) {
        // For siblings Box, Lamp, Box, the last one finds one namesake before it and two in total,
        // giving "Box[1]"; Lamp is unique and gets no index.
        int sameBefore = 0, same = 0;
        for (auto& s : *siblings) {
            if (s->name != name) continue;
            if (s.get() == this) sameBefore = same;
            ++same;
        }
        if (same > 1) own += "[" + std::to_string(sameBefore) + "]";
    }
    return parent_ ? parent_->Path() + "/" + own : own;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void GameObject::RemoveChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // A cycle would make every walk up the parents endless and leave the objects owning each
    // other.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never under its own subtree
    // The world pose has to be read while the old parent is still linked.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    // Removal from the old list may drop the last owning pointer; this one keeps the object alive
    // until the new list holds it.
    auto self = shared_from_this();
    const bool wasActive = activeInHierarchy();
    if (parent_)
        parent_->RemoveChild(this);
    else if (scene_)
        scene_->RemoveRoot(this);
    NoteTreeChange();  // in the scene it leaves
    parent_ = newParent;
    RefreshActiveInTree();
    if (newParent) {
        newParent->children_.push_back(self);
        SetSceneRecursive(newParent->scene_);
    } else if (scene_) {
        scene_->roots_.push_back(self);
    }
    NoteTreeChange();  // and in the one it joins
    if (keepWorldPose) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // Dividing per axis undoes the new parent's scale: a world scale of 2 under a parent scale
        // of 4 becomes a local scale of 0.5.
        const glm::vec3 parentScale = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
        transform_.localScale = worldScale / parentScale;
    }
    if (live()) {
        const bool nowActive = activeInHierarchy();
        if (wasActive && !nowActive) scene_->engine().DeactivateTree(*this);
        if (!wasActive && nowActive) scene_->engine().ActivateTree(*this);
    }
}

GameObject& GameObject::AddChild(std::string childName) {
    return AdoptChild(Create(std::move(childName)));
}

GameObject& GameObject::AdoptChild(std::shared_ptr<GameObject> child) {
    // Taken now because the pointer is moved into children_ below; that list then keeps the
    // returned reference valid.
    GameObject& ref = *child;
    child->parent_ = this;
    child->RefreshActiveInTree();
    child->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    NoteTreeChange();
    if (live() && ref.activeInHierarchy()) scene_->engine().ActivateTree(ref);
    return ref;
}

// Attach only ever raises the flag; this rescan, which skips destroyed components, can also lower
// it.
void GameObject::RefreshRectTransformFlag() {
    hasRectTransform_ = GetComponent<RectTransform>() != nullptr;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    if (dynamic_cast<RectTransform*>(component.get())) hasRectTransform_ = true;
    component->owner_ = this;
    // Handles to a component are built from self_, so one made before this line, such as in the
    // component's constructor, reads as empty.
    component->self_ = component;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (live()) scene_->engine().OnComponentAttached(ref);
}

}  // namespace hw
