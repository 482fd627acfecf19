/*
 * Adds, spawns and removes a scene's root objects; new ones, bare or built from a template, join
 * through AddRoot unless Spawn is given a parent.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace hw {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
Scene::~Scene() = default;

GameObject& Scene::CreateRoot(std::string name) {
    return AddRoot(GameObject::Create(std::move(name)));
}

GameObject& Scene::AddRoot(std::shared_ptr<GameObject> root) {
    // Taken first, because `root` is null once moved into roots_.
    GameObject& ref = *root;
    root->parent_ = nullptr;
    root->RefreshActiveInTree();
    root->SetSceneRecursive(this);
    roots_.push_back(std::move(root));
    engine_.NoteTreeChange();
    // Comes last, so code run on waking finds the tree linked to its scene and listed in roots_.
    if (live_ && ref.activeInHierarchy()) engine_.ActivateTree(ref);
    return ref;
}

GameObject& Scene::Spawn(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                         GameObject* parent) {
    auto tree = t.build ? t.build() : GameObject::Create(t.name);
    // The pose is in place before the tree wakes, so Awake sees where it was spawned.
    if (parent) {
        // World pose to parent space: under an unrotated, unscaled parent at x = 10, a spawn at x
        // = 12 gets local x = 2.
        tree->transform().localPosition = parent->transform().InverseTransformPoint(position);
        tree->transform().localRotation =
            glm::normalize(glm::inverse(parent->transform().rotation()) * rotation);
        return parent->AdoptChild(std::move(tree));
    }
    tree->transform().localPosition = position;
    tree->transform().localRotation = rotation;
    return AddRoot(std::move(tree));
}

void Scene::RemoveRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    // Drops the scene's own reference; an object that is not a root is ignored.
    if (it != roots_.end()) roots_.erase(it);
}

}  // namespace hw
