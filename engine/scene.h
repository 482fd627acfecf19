#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_object.h"

namespace hw {

class Engine;

// A stored object tree that can be spawned: a builder that makes a fresh, detached tree.
struct Template {
    std::string name;
    std::function<std::shared_ptr<GameObject>()> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// A scene owns its root objects. While a builder fills it the scene is not live: no lifecycle
// runs until the engine switches it in.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    bool live() const { return live_; }

    /// A new root object (woken at once when the scene is live).
    GameObject& CreateRoot(std::string name);
    GameObject& AddRoot(std::shared_ptr<GameObject> root);
    /// Builds a template's tree at a position and rotation, as a root or under a parent.
    GameObject& Spawn(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                      GameObject* parent = nullptr);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;
    void RemoveRoot(GameObject* root);

    Engine& engine_;
    std::string name_;
    bool live_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

// A scene load in the background. Progress stops at 0.9 while switching in is not allowed.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool cancelled = false;
};

}  // namespace hw
