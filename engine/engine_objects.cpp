/*
 * Creates, finds and destroys objects across two trees, the active scene and the persistent scene,
 * searched in that order. Destroy only queues: DestroyPending later empties the queues, and
 * DestroyNow takes a tree apart from the leaves up. Tag look-ups are cached against treeVersion_,
 * so a change to the tree must go through NoteTreeChange, or a remembered miss would hide a new
 * object.
 */
#include <algorithm>

#include "engine/engine.h"

namespace hw {

GameObject& Engine::CreateObject(std::string name) {
    return scene_->CreateRoot(std::move(name));
}

GameObject& Engine::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    return scene_->Spawn(t, position, rotation, parent);
}

// Null and already destroyed objects are ignored, and a second request for a queued object adds
// nothing.
void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0) {
        // The weak reference does not keep the object alive while it waits. RunDelayedCalls hands
        // it back here with no delay once its time has come, and destroyQueued_ stays unset until
        // then, so an earlier direct Destroy still works.
        delayedDestroys_.push_back({object->shared_from_this(), time.time + delay});
        return;
    }
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
    destroyQueue_.push_back(object->shared_from_this());
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    componentDestroyQueue_.push_back(component->self_);
}

// Deactivates the tree first, while it is still whole, then destroys children before the object's
// own components, and unlinks the object last.
void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // Unlinking from the parent or scene may drop the last other reference, and the object is
    // still used after it.
    auto keep = object.shared_from_this();
    if (object.activeInHierarchy() && object.live()) DeactivateTree(object);
    // A copy, because each child takes itself out of its parent's list while it is destroyed.
    auto children = object.children_;
    for (auto& child : children) DestroyNow(*child);
    auto components = object.components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        // Stopped before OnDestroy, so no sequence or delayed call of this component is left to
        // run on it afterwards.
        StopSequences(c.get(), {}, false);
        CancelCalls(c.get(), {}, false);
        // A component that was never awoken gets no OnDestroy.
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
    }
    object.destroyed_ = true;
    NoteTreeChange();
    if (object.parent_)
        object.parent_->RemoveChild(&object);
    else if (object.scene_)
        object.scene_->RemoveRoot(&object);
    object.parent_ = nullptr;
    object.RefreshActiveInTree();
    object.scene_ = nullptr;
}

void Engine::DestroyPending() {
    // OnDisable and OnDestroy may queue more components, so the loop goes on until none are left.
    // Components queued later, while the objects below are destroyed, stay for the next call.
    while (!componentDestroyQueue_.empty()) {
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& weak : queue) {
            auto c = weak.lock();
            if (!c || c->destroyed_) continue;
            StopSequences(c.get(), {}, false);
            CancelCalls(c.get(), {}, false);
            if (c->enabledCalled_) {
                // Cleared before the call, so a repeated disable from within OnDisable finds it
                // already off.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            std::erase_if(c->owner_->components_, [&](auto& p) { return p == c; });
            c->owner_->RefreshRectTransformFlag();
        }
    }
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& weak : queue)
            if (auto o = weak.lock()) DestroyNow(*o);
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, even when a child was passed, since only roots are listed by a scene.
    GameObject& root = object->root();
    if (root.scene_ == persistent_.get()) return;
    // Keeps the root alive between leaving the old scene's list and entering the persistent one.
    auto shared = root.shared_from_this();
    if (root.scene_) root.scene_->RemoveRoot(&root);
    persistent_->roots_.push_back(shared);
    root.SetSceneRecursive(persistent_.get());
    NoteTreeChange();
}

void Engine::VisitObjects(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed_) return;
        visit(o);
        // Copied after the visit, so children the visit adds to this object are walked too, and
        // removals cannot upset the loop. An object destroyed meanwhile is caught by the check at
        // the top.
        auto children = o.children_;
        for (auto& c : children) walk(*c);
    };
    auto roots = scene_->roots_;
    for (auto& r : roots) walk(*r);
    auto persistent = persistent_->roots_;
    for (auto& r : persistent) walk(*r);
}

namespace {

// Nothing under an inactive object is active in the hierarchy, so whole inactive subtrees (the levels
// not being played) are passed over.
template <class Pass>
GameObject* FindActiveIn(const std::vector<std::shared_ptr<GameObject>>& objects, const Pass& pass) {
    for (const auto& o : objects) {
        // Testing activeSelf is enough here, because the walk enters children only through active
        // parents. The list is not copied, so pass must leave it unchanged.
        if (o->destroyed() || !o->activeSelf()) continue;
        if (pass(*o)) return o.get();
        if (GameObject* found = FindActiveIn(o->children(), pass)) return found;
    }
    return nullptr;
}

}  // namespace

void Engine::VisitActiveObjects(const std::function<bool(GameObject&)>& visit) const {
    // The object returned serves only as a sign that the visit asked to stop; the persistent scene
    // is then left out.
    if (!FindActiveIn(scene_->roots_, visit)) FindActiveIn(persistent_->roots_, visit);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto matches = [tag](const GameObject& o) { return o.tag() == tag && o.activeInHierarchy(); };
    auto entry = tagLookUps_.find(tag);
    // The string for the key is made once, on the first request for a tag.
    if (entry == tagLookUps_.end()) entry = tagLookUps_.emplace(std::string(tag), TagLookUp{}).first;
    TagLookUp& known = entry->second;
    // The remembered object is tested again, as it may have been retagged or deactivated since.
    if (GameObject* o = known.found.get(); o && matches(*o)) return o;
    // If none was found at tree version 7, the answer stays null without a search until the
    // version becomes 8. Versions start at 1, so a missingSince of 0 cannot match.
    if (!known.found && known.missingSince == treeVersion_) return nullptr;
    GameObject* found = FindActiveIn(scene_->roots_, matches);
    if (!found) found = FindActiveIn(persistent_->roots_, matches);
    known.found = Handle<GameObject>(found);
    known.missingSince = found ? 0 : treeVersion_;
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    VisitObjects([&](GameObject& o) {
        if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        // A path look-up also finds inactive objects, so the result is filtered here.
        GameObject* o = FindByPath(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    auto matches = [name](const GameObject& o) { return o.name == name && o.activeInHierarchy(); };
    if (GameObject* found = FindActiveIn(scene_->roots_, matches)) return found;
    return FindActiveIn(persistent_->roots_, matches);
}

GameObject* Engine::FindByPath(std::string_view path) const {
    // Root names are matched in the active scene first, then among the persistent roots, with one
    // shared count for indexes.
    std::vector<std::shared_ptr<GameObject>> level = scene_->roots_;
    for (auto& r : persistent_->roots_) level.push_back(r);
    GameObject* current = nullptr;
    size_t pos = 0;
    // The bound includes the end of the text, so a trailing slash asks for a child with an empty
    // name, as an empty path asks for such a root.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string_view part =
            path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        int index = 0;
        // For "Child[1]" the bracket is at 5 of 8 characters, so one character, "1", is parsed and
        // the name becomes "Child". An index that is no number gives null.
        if (auto open = part.rfind('['); open != std::string_view::npos && part.back() == ']') {
            try {
                index = std::stoi(std::string(part.substr(open + 1, part.size() - open - 2)));
            } catch (...) {
                return nullptr;
            }
            part = part.substr(0, open);
        }
        GameObject* next = nullptr;
        int seen = 0;
        for (auto& o : level) {
            if (o->destroyed_ || o->name != part) continue;
            // Only living siblings of this name are counted, from 0; a negative or too large index
            // matches none.
            if (seen++ == index) {
                next = o.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        level = current->children_;
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return current;
}

}  // namespace hw
