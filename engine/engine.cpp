#include "engine/engine.h"

#include <algorithm>

#include "engine/log.h"

namespace hw {

namespace {
Engine* g_current = nullptr;  // the running engine, the root of every engine registry
}

namespace detail {
double SequenceScaledNow() { return Engine::Current().time.time; }
double SequenceRealtimeNow() { return Engine::Current().time.realtimeSinceStartup; }
std::uint64_t SequenceFrame() { return Engine::Current().time.frameCount; }
}  // namespace detail

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator_);
}

Engine::Engine(EngineConfig config) : config_(config), random_(config.seed) {
    g_current = this;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    persistent_->live_ = true;
    scene_ = std::make_unique<Scene>(*this, "");
    scene_->live_ = true;
}

Engine::~Engine() {
    g_current = this;
    TearDownScene(*scene_);
    TearDownScene(*persistent_);
    asyncScene_.reset();
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    sequences_.clear();
    calls_.clear();
    services_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::Frame(float unscaledDelta) {
    g_current = this;
    // 1. time
    const float unscaled = std::clamp(unscaledDelta, 0.0f, time.maximumDeltaTime);
    time.unscaledDeltaTime = unscaled;
    time.deltaTime = unscaled * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += unscaled;
    time.realtimeSinceStartup = time.unscaledTime;
    ++time.frameCount;
    // 2. fixed steps
    RunFixedSteps();
    // 3. input
    RunSystems(Stage::Input, unscaled);
    RunSystems(Stage::Services, unscaled);
    // 4. pending starts
    RunStarts();
    // 5. update
    RunUpdates(0);
    // 6. delayed calls, then sequences
    RunDelayedCalls();
    RunSequences();
    // 7. tweens
    RunSystems(Stage::Tweens, time.deltaTime);
    // 8. late update
    RunUpdates(2);
    // 9. scene changes and background loads
    ApplySceneChanges();
    // 10. rendering
    RunSystems(Stage::Render, unscaled);
    // 11. destruction
    DestroyPending();
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += time.deltaTime;
    const float frameDelta = time.deltaTime;
    // A small tolerance keeps 0.02 s steps from drifting a step late on float sums.
    while (fixedAccumulator_ + 1e-7 >= time.fixedDeltaTime) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        RunUpdates(1);
        RunSystems(Stage::FixedPhysics, time.fixedDeltaTime);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
}

void Engine::RunSystems(Stage stage, float step) {
    std::vector<int> ids;
    for (auto& s : systems_)
        if (s.stage == stage) ids.push_back(s.id);
    for (int id : ids) {
        auto it = std::find_if(systems_.begin(), systems_.end(), [&](auto& s) { return s.id == id; });
        if (it == systems_.end()) continue;
        auto run = it->run;  // a system may remove itself
        run(step);
    }
}

int Engine::AddSystem(Stage stage, std::function<void(float)> system) {
    systems_.push_back({nextSystemId_, stage, std::move(system)});
    return nextSystemId_++;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(systems_, [&](auto& s) { return s.id == id; });
}

// ---- lifecycle ----

void Engine::Register(Component& c) {
    if (c.registered_) return;
    c.registered_ = true;
    if (c.wantsUpdate_) updateList_.push_back(c.self_);
    if (c.wantsFixedUpdate_) fixedList_.push_back(c.self_);
    if (c.wantsLateUpdate_) lateList_.push_back(c.self_);
}

void Engine::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(c.self_);
}

void Engine::OnComponentAttached(Component& c) {
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && o.activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
    Register(c);
}

void Engine::ActivateTree(GameObject& object) {
    if (!object.activeInHierarchy() || !object.live()) return;
    auto components = object.components_;
    for (auto& c : components) {
        if (c->destroyed_ || !object.activeInHierarchy()) continue;
        OnComponentAttached(*c);
    }
    auto children = object.children_;
    for (auto& child : children)
        if (child->activeSelf_ && child->parent_ == &object) ActivateTree(*child);
}

void Engine::DeactivateTree(GameObject& object) {
    auto components = object.components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        StopSequences(c.get(), {}, false);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    auto children = object.children_;
    for (auto& child : children)
        if (child->activeSelf_ && child->parent_ == &object) DeactivateTree(*child);
}

void Engine::EnableComponent(Component& c) { OnComponentAttached(c); }

void Engine::DisableComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void Engine::RunStarts() {
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::vector<std::weak_ptr<Component>> waiting;
        bool ranAny = false;
        for (auto& weak : batch) {
            auto c = weak.lock();
            if (!c || c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                waiting.push_back(weak);
                continue;
            }
            c->started_ = true;
            c->startQueued_ = false;
            ranAny = true;
            c->Start();
        }
        for (auto& w : waiting) pendingStarts_.push_back(w);
        if (!ranAny) break;
        // Only components queued by these Starts are taken in the next round.
        if (pendingStarts_.size() == waiting.size()) break;
    }
}

void Engine::RunUpdates(int which) {
    auto& list = which == 0 ? updateList_ : which == 1 ? fixedList_ : lateList_;
    const size_t count = list.size();
    bool anyDead = false;
    for (size_t i = 0; i < count; ++i) {
        auto c = list[i].lock();
        if (!c || c->destroyed_) {
            list[i].reset();
            anyDead = true;
            continue;
        }
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        if (which == 0) {
            c->Update();
            if (!c->wantsUpdate_) list[i].reset(), anyDead = true;
        } else if (which == 1) {
            c->FixedUpdate();
            if (!c->wantsFixedUpdate_) list[i].reset(), anyDead = true;
        } else {
            c->LateUpdate();
            if (!c->wantsLateUpdate_) list[i].reset(), anyDead = true;
        }
    }
    if (anyDead) std::erase_if(list, [](auto& w) { return w.expired(); });
}

// ---- delayed calls ----

void Engine::ScheduleCall(Component* owner, MethodKey key, float delay, float interval,
                          std::function<void()> call) {
    calls_.push_back({owner->self_, owner, key, time.time + delay, interval, callOrder_++, std::move(call)});
}

void Engine::CancelCalls(const Component* owner, const MethodKey& key, bool matchKey) {
    for (auto& c : calls_)
        if (c.ownerKey == owner && (!matchKey || c.key == key)) c.cancelled = true;
}

bool Engine::HasCalls(const Component* owner, const MethodKey& key, bool matchKey) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.ownerKey == owner && (!matchKey || c.key == key)) return true;
    return false;
}

void Engine::RunDelayedCalls() {
    const double now = time.time;
    std::vector<std::pair<double, std::uint64_t>> due;
    for (auto& c : calls_)
        if (!c.cancelled && c.due <= now) due.push_back({c.due, c.order});
    std::sort(due.begin(), due.end());
    for (auto& [when, order] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](auto& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        auto owner = it->owner.lock();
        if (!owner || owner->destroyed_) {
            it->cancelled = true;
            continue;
        }
        auto call = it->call;
        if (it->interval < 0)
            it->cancelled = true;
        else
            it->due += std::max(it->interval, 1e-6f);
        call();  // may add or cancel calls: `it` is not used after this
    }
    std::erase_if(calls_, [](auto& c) { return c.cancelled; });
    for (auto& d : delayedDestroys_)
        if (d.due <= now)
            if (auto o = d.object.lock()) Destroy(o.get());
    std::erase_if(delayedDestroys_, [&](auto& d) { return d.due <= now || d.object.expired(); });
}

// ---- sequences ----

void Engine::StartSequence(Component* owner, std::string name, Sequence sequence) {
    auto handle = sequence.Release();
    if (!handle) return;
    auto entry = std::make_shared<RunningSequence>();
    entry->owner = owner->self_;
    entry->ownerKey = owner;
    entry->name = std::move(name);
    entry->handle = handle;
    sequences_.push_back(entry);
    ResumeSequence(entry);
}

void Engine::ResumeSequence(const std::shared_ptr<RunningSequence>& entry) {
    auto& root = entry->handle.promise();
    Sequence::promise_type* leaf = root.leaf;
    leaf->wait = Sequence::WaitKind::None;
    leaf->predicate = nullptr;
    ++entry->executing;
    Sequence::HandleType::from_promise(*leaf).resume();
    --entry->executing;
    if (entry->stopped || entry->handle.done()) FinishSequence(entry);
}

void Engine::FinishSequence(const std::shared_ptr<RunningSequence>& entry) {
    entry->stopped = true;
    if (entry->executing == 0 && entry->handle) {
        entry->handle.destroy();
        entry->handle = {};
    }
}

void Engine::StopSequences(const Component* owner, std::string_view name, bool matchName) {
    for (auto& s : sequences_) {
        if (s->stopped || s->ownerKey != owner) continue;
        if (matchName && s->name != name) continue;
        FinishSequence(s);
    }
}

size_t Engine::runningSequenceCount() const {
    return std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->stopped; });
}

bool Engine::SequenceDue(const Sequence::promise_type& leaf) const {
    if (time.frameCount <= leaf.frame) return false;
    switch (leaf.wait) {
        case Sequence::WaitKind::None:
        case Sequence::WaitKind::Frame: return true;
        case Sequence::WaitKind::Scaled: return time.time + 1e-9 >= leaf.until;
        case Sequence::WaitKind::Realtime: return time.realtimeSinceStartup + 1e-9 >= leaf.until;
        case Sequence::WaitKind::Until: return !leaf.predicate || leaf.predicate();
    }
    return true;
}

void Engine::RunSequences() {
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        auto entry = sequences_[i];
        if (entry->stopped || !entry->handle) continue;
        auto owner = entry->owner.lock();
        if (!owner || owner->destroyed_) {
            FinishSequence(entry);
            continue;
        }
        if (SequenceDue(*entry->handle.promise().leaf)) ResumeSequence(entry);
    }
    std::erase_if(sequences_, [](auto& s) { return s->stopped && !s->handle; });
}

// ---- scenes ----

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string name) {
    asyncOp_ = std::make_shared<AsyncOperation>();
    asyncOp_->sceneName = std::move(name);
    asyncScene_.reset();
    asyncFrames_ = 0;
    if (config_.asyncLoadFrames <= 0) {
        // A load that takes no time: built now, ready to switch in at the end of this frame.
        asyncScene_ = BuildScene(asyncOp_->sceneName);
        if (!asyncScene_) {
            asyncOp_->cancelled = true;
            auto failed = asyncOp_;
            asyncOp_.reset();
            return failed;
        }
        asyncOp_->progress = 0.9f;
    }
    return asyncOp_;
}

void Engine::CancelSceneLoad(const std::string& name) {
    if (!asyncOp_ || asyncOp_->sceneName != name) return;
    asyncOp_->cancelled = true;
    asyncOp_.reset();
    asyncScene_.reset();
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) {
        LogError("no scene named \"" + name + "\" is registered; staying in the current scene");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(*this, name);
    it->second(*scene);
    return scene;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (auto scene = BuildScene(name)) SwitchIn(std::move(scene));
}

void Engine::SwitchIn(std::unique_ptr<Scene> next) {
    auto old = std::move(scene_);
    scene_ = std::move(next);
    TearDownScene(*old);
    old.reset();
    scene_->live_ = true;
    auto roots = scene_->roots_;
    for (auto& r : roots)
        if (r->activeSelf_ && r->scene_ == scene_.get()) ActivateTree(*r);
}

void Engine::ApplySceneChanges() {
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        if (asyncOp_) CancelSceneLoad(asyncOp_->sceneName);
        LoadSceneNow(name);
        return;
    }
    if (!asyncOp_) return;
    auto op = asyncOp_;
    const int steps = config_.asyncLoadFrames;
    if (asyncFrames_ < steps) {
        ++asyncFrames_;
        if (asyncFrames_ == steps) {
            asyncScene_ = BuildScene(op->sceneName);
            if (!asyncScene_) {
                op->cancelled = true;
                asyncOp_.reset();
                return;
            }
        }
        op->progress = asyncFrames_ == steps ? 0.9f : 0.9f * static_cast<float>(asyncFrames_) / static_cast<float>(steps);
        return;  // switching in happens at the earliest on the frame after reaching 0.9
    }
    if (!op->allowSceneActivation || !asyncScene_) return;
    op->progress = 1.0f;
    op->isDone = true;
    asyncOp_.reset();
    SwitchIn(std::move(asyncScene_));
}

void Engine::TearDownScene(Scene& scene) {
    auto roots = scene.roots_;
    for (auto& r : roots)
        if (r->activeInHierarchy()) DeactivateTree(*r);
    for (auto& r : roots) DestroyNow(*r);
    scene.roots_.clear();
}

// ---- objects ----

GameObject& Engine::CreateObject(std::string name) { return scene_->CreateRoot(std::move(name)); }

GameObject& Engine::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    return scene_->Spawn(t, position, rotation, parent);
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0) {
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

void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    auto keep = object.shared_from_this();
    if (object.activeInHierarchy() && object.live()) DeactivateTree(object);
    auto children = object.children_;
    for (auto& child : children) DestroyNow(*child);
    auto components = object.components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        StopSequences(c.get(), {}, false);
        CancelCalls(c.get(), {}, false);
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
    }
    object.destroyed_ = true;
    if (object.parent_)
        object.parent_->RemoveChild(&object);
    else if (object.scene_)
        object.scene_->RemoveRoot(&object);
    object.parent_ = nullptr;
    object.scene_ = nullptr;
}

void Engine::DestroyPending() {
    while (!componentDestroyQueue_.empty()) {
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& weak : queue) {
            auto c = weak.lock();
            if (!c || c->destroyed_) continue;
            StopSequences(c.get(), {}, false);
            CancelCalls(c.get(), {}, false);
            if (c->enabledCalled_) {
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
    GameObject& root = object->root();
    if (root.scene_ == persistent_.get()) return;
    auto shared = root.shared_from_this();
    if (root.scene_) root.scene_->RemoveRoot(&root);
    persistent_->roots_.push_back(shared);
    root.SetSceneRecursive(persistent_.get());
}

// ---- look-ups ----

void Engine::VisitObjects(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed_) return;
        visit(o);
        auto children = o.children_;
        for (auto& c : children) walk(*c);
    };
    auto roots = scene_->roots_;
    for (auto& r : roots) walk(*r);
    auto persistent = persistent_->roots_;
    for (auto& r : persistent) walk(*r);
}

namespace {

GameObject* FindIn(const std::vector<std::shared_ptr<GameObject>>& objects,
                   const std::function<bool(const GameObject&)>& pass) {
    for (const auto& o : objects) {
        if (o->destroyed()) continue;
        if (pass(*o)) return o.get();
        if (GameObject* found = FindIn(o->children(), pass)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* Engine::FindFirst(const std::function<bool(const GameObject&)>& pass) const {
    if (GameObject* found = FindIn(scene_->roots_, pass)) return found;
    return FindIn(persistent_->roots_, pass);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto matches = [tag](const GameObject& o) { return o.tag == tag && o.activeInHierarchy(); };
    std::string key(tag);
    auto cached = tagFound_.find(key);
    if (cached != tagFound_.end()) {
        if (GameObject* o = cached->second.get(); o && matches(*o)) return o;
    }
    GameObject* found = FindFirst(matches);
    if (found)
        tagFound_[std::move(key)] = Handle<GameObject>(found);
    else if (cached != tagFound_.end())
        tagFound_.erase(cached);
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    VisitObjects([&](GameObject& o) {
        if (o.tag == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        GameObject* o = FindByPath(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    return FindFirst([name](const GameObject& o) { return o.name == name && o.activeInHierarchy(); });
}

GameObject* Engine::FindByPath(std::string_view path) const {
    std::vector<std::shared_ptr<GameObject>> level = scene_->roots_;
    for (auto& r : persistent_->roots_) level.push_back(r);
    GameObject* current = nullptr;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        int index = 0;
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
