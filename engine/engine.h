#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/method_key.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/type_map.h"

namespace hw {

struct EngineConfig {
    bool headless = true;
    float headlessStep = 1.0f / 60.0f;  // fixed unscaled step of headless frames
    int asyncLoadFrames = 3;            // frames a background load takes to reach 0.9
    std::uint32_t seed = 0;
};

// Every random draw of the game, from one seeded generator.
class Random {
  public:
    explicit Random(std::uint32_t seed) : generator_(seed) {}
    void Seed(std::uint32_t seed) { generator_.seed(seed); }
    /// A whole number in [minInclusive, maxExclusive).
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937 generator_;
};

// Frame stages where systems outside the object model (physics, input, tweens, audio, rendering) hook in.
// Services runs right after Input, before Starts and Updates: results of background work (web
// requests) are handed to the game there, at the same point of every frame. Events opens the frame,
// before the fixed steps (a window's events), and Present closes it after Render (the window shows
// the drawn frame), so every Frame() call is a whole windowed frame whoever makes it.
enum class Stage { Events, Input, Services, FixedPhysics, Tweens, Render, Present };

// The engine: time, the frame loop, scenes, delayed calls, timed sequences, templates and the
// registries of single instances and services. One engine runs at a time.
class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    const EngineConfig& config() const { return config_; }

    Time time;
    /// One frame of the headless step.
    void Frame() { Frame(config_.headlessStep); }
    /// One frame of the given unscaled step, in the order of design section 4.
    void Frame(float unscaledDelta);
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    /// True while a frame runs (between frames, events come from outside the game).
    bool inFrame() const { return inFrame_; }

    // Scenes.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) != 0; }
    /// Replaces the whole scene at the end of this frame.
    void LoadScene(std::string name);
    /// Builds the scene over several frames; switches it in once allowed and ready.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    /// Abandons a background load of this scene.
    void CancelSceneLoad(const std::string& name);
    /// Builds and switches in a scene at once (start-up and tests).
    void LoadSceneNow(const std::string& name);
    Scene& activeScene() { return *scene_; }
    const std::string& activeSceneName() const { return scene_->name(); }

    // Objects.
    GameObject& CreateObject(std::string name);
    GameObject& Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    /// Destruction happens at the end of the frame (or after a delay of scaled time).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    /// The object's tree moves to every following scene.
    void DontDestroyOnLoad(GameObject* object);

    // Look-ups find active objects only (path look-ups also inactive ones).
    /// An active object with the tag: the first in tree order, then the same one while it stays active,
    /// tagged and alive (the race asks for the player's car every frame). That none has it is kept too,
    /// until the tree next changes: the car is asked for every frame while it is gone.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Said by objects of this engine's scenes whenever an object is activated or deactivated, moved in
    /// the tree, added, destroyed or retagged.
    void NoteTreeChange() { ++treeVersion_; }
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    /// "Root/Child/Child[1]": the second child named Child. Inactive objects are found too.
    GameObject* FindByPath(std::string_view path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        if (!includeInactive) {
            VisitActiveObjects([&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; });
            return found;
        }
        VisitObjects([&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        auto collect = [&](GameObject& o) {
            for (auto* c : o.GetComponents<T>()) out.push_back(c);
            return false;
        };
        if (includeInactive)
            VisitObjects(collect);
        else
            VisitActiveObjects(collect);
        return out;
    }
    /// Every object active in the hierarchy, in tree order, until the visit returns true. Inactive
    /// subtrees (the levels not being played) are passed over whole. The visit must not add or remove
    /// objects.
    void VisitActiveObjects(const std::function<bool(GameObject&)>& visit) const;
    /// Every object of the active scene and of the surviving objects, in tree order.
    void VisitObjects(const std::function<void(GameObject&)>& visit) const;
    /// The scene of the objects that survive scene changes.
    Scene& persistentScene() { return *persistent_; }

    // Single instances: registered by controllers, empty once their object is destroyed.
    template <class T>
    void SetInstance(T* component) {
        instances_.Set<T>(Handle<Component>(component));
    }
    template <class T>
    T* GetInstance() const {
        const Handle<Component>* instance = instances_.Find<T>();
        return instance ? static_cast<T*>(instance->get()) : nullptr;
    }

    // Services of packages (physics world, input settings, tween runner, ad networks ...).
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        services_.Set<T>(std::move(service));
    }
    template <class T>
    T* GetService() const {
        const std::any* found = services_.Find<T>();
        const auto* service = found ? std::any_cast<std::shared_ptr<T>>(found) : nullptr;  // no copy
        return service ? service->get() : nullptr;
    }

    /// Adds a system at a stage; returns an id for RemoveSystem. Systems get the step of their stage.
    int AddSystem(Stage stage, std::function<void(float)> system);
    void RemoveSystem(int id);

    Random& random() { return random_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Used by Component.
    void ScheduleCall(Component* owner, MethodKey key, float delay, float interval,
                      std::function<void()> call);
    void CancelCalls(const Component* owner, const MethodKey& key, bool matchKey);
    bool HasCalls(const Component* owner, const MethodKey& key, bool matchKey) const;
    void StartSequence(Component* owner, std::string name, Sequence sequence);
    void StopSequences(const Component* owner, std::string_view name, bool matchName);
    size_t runningSequenceCount() const;
    size_t pendingCallCount() const { return calls_.size(); }

    // Used by GameObject.
    void OnComponentAttached(Component& component);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);

  private:
    struct DelayedCall {
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
        MethodKey key;
        double due;
        float interval;  // below 0: once
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct RunningSequence {
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
        std::string name;
        Sequence::HandleType handle;
        int executing = 0;
        bool stopped = false;
    };
    struct System {
        int id;
        Stage stage;
        std::function<void(float)> run;
    };
    struct DelayedDestroy {
        std::weak_ptr<GameObject> object;
        double due;
    };

    // The three per-frame calls of components: Update, FixedUpdate (inside each fixed step), LateUpdate.
    enum class UpdatePass { Update, Fixed, Late };

    void MakeCurrent();
    void RunSystems(Stage stage, float step);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates(UpdatePass pass);
    void RunDelayedCalls();
    void RunSequences();
    void ResumeSequence(const std::shared_ptr<RunningSequence>& entry);
    void FinishSequence(const std::shared_ptr<RunningSequence>& entry);
    bool SequenceDue(const Sequence::promise_type& leaf) const;
    void ApplySceneChanges();
    void DestroyPending();
    void DestroyNow(GameObject& object);
    void TearDownScene(Scene& scene);
    void SwitchIn(std::unique_ptr<Scene> next);
    std::unique_ptr<Scene> BuildScene(const std::string& name);
    void WakeTree(GameObject& object);
    void QueueStart(Component& component);
    void Register(Component& component);

    EngineConfig config_;
    Random random_;
    bool inFrame_ = false;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::map<std::string, SceneBuilder> sceneBuilders_;
    std::optional<std::string> pendingScene_;
    std::shared_ptr<AsyncOperation> asyncOp_;
    std::unique_ptr<Scene> asyncScene_;
    int asyncFrames_ = 0;

    std::vector<std::weak_ptr<Component>> pendingStarts_;
    // Counts the calls that may make a queued component startable; RunStarts skips the queue while
    // nothing has changed since its last pass.
    std::uint64_t startsEpoch_ = 0, startsChecked_ = 0;
    // A component that asked for a per-frame call. The pointer is read only while the handle says the
    // component lives, and the component is held alive only through its own call: most entries belong
    // to inactive objects and are passed over without touching the handle's count.
    struct UpdateEntry {
        std::weak_ptr<Component> handle;
        Component* component = nullptr;
    };
    std::vector<UpdateEntry> updateList_, fixedList_, lateList_;
    std::vector<DelayedCall> calls_;
    std::uint64_t callOrder_ = 0;
    std::vector<std::shared_ptr<RunningSequence>> sequences_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<System> systems_;
    int nextSystemId_ = 1;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;

    TypeMap<Handle<Component>> instances_;
    TypeMap<std::any> services_;
    struct TagLookUp {
        Handle<GameObject> found;
        std::uint64_t missingSince = 0;  // the tree version in which none had the tag; 0: not known
    };
    // Looked up by the asked text itself, without making a string of it each time.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    mutable std::unordered_map<std::string, TagLookUp, TextHash, std::equal_to<>> tagLookUps_;
    std::uint64_t treeVersion_ = 1;
};

}  // namespace hw
