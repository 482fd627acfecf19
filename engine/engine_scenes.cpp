/*
 * Builds scenes from registered builders and swaps them in, either directly or through a
 * background load that is counted in frames. Requests are only noted during the frame;
 * ApplySceneChanges carries them out near its end, and both kinds finish in SwitchIn. At most one
 * background load exists at a time, held by asyncOp_ with its built scene in asyncScene_.
 */
#include "engine/engine.h"
#include "engine/log.h"

namespace hw {

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

// A later request in the same frame replaces an earlier one.
void Engine::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string name) {
    asyncOp_ = std::make_shared<AsyncOperation>();
    asyncOp_->sceneName = std::move(name);
    asyncScene_.reset();
    asyncFrames_ = 0;
    // With no frames to wait for, ApplySceneChanges goes straight to its activation check.
    if (config_.asyncLoadFrames <= 0) {
        // A load that takes no time: built now, ready to switch in at the end of this frame.
        asyncScene_ = BuildScene(asyncOp_->sceneName);
        if (!asyncScene_) {
            asyncOp_->cancelled = true;
            // The caller still gets the operation, marked cancelled, while the engine forgets it.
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
    // The name may be the operation's own sceneName, so it must not be read after this.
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
    // The scene being built is not yet scene_, so a builder has to add objects through its
    // argument; CreateObject would put them in the current scene.
    it->second(*scene);
    return scene;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (auto scene = BuildScene(name)) SwitchIn(std::move(scene));
}

void Engine::SwitchIn(std::unique_ptr<Scene> next) {
    auto old = std::move(scene_);
    // Set before the teardown, so callbacks of the old scene already see the new one as active.
    scene_ = std::move(next);
    TearDownScene(*old);
    old.reset();
    scene_->live_ = true;
    NoteTreeChange();
    // Activation may add, destroy or move roots, so a copy is walked and a root that has left this
    // scene is skipped.
    auto roots = scene_->roots_;
    for (auto& r : roots)
        if (r->activeSelf_ && r->scene_ == scene_.get()) ActivateTree(*r);
}

void Engine::ApplySceneChanges() {
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        // Cleared before loading, so a LoadScene call made while the new scene wakes is kept for
        // the next frame.
        pendingScene_.reset();
        if (asyncOp_) CancelSceneLoad(asyncOp_->sceneName);
        LoadSceneNow(name);
        return;
    }
    if (!asyncOp_) return;
    auto op = asyncOp_;
    const int steps = config_.asyncLoadFrames;
    // With asyncLoadFrames at 3, progress goes 0.3, 0.6, 0.9, the scene is built on the third
    // frame, and the fourth may switch it in.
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
        op->progress = asyncFrames_ == steps
                           ? 0.9f
                           : 0.9f * static_cast<float>(asyncFrames_) / static_cast<float>(steps);
        return;  // switching in happens at the earliest on the frame after reaching 0.9
    }
    if (!op->allowSceneActivation || !asyncScene_) return;
    op->progress = 1.0f;
    op->isDone = true;
    // Let go before the switch, so a background load started by the waking scene is not wiped.
    asyncOp_.reset();
    SwitchIn(std::move(asyncScene_));
}

void Engine::TearDownScene(Scene& scene) {
    auto roots = scene.roots_;
    // All roots are deactivated before the first is destroyed, so their trees are still there
    // during this step.
    for (auto& r : roots)
        if (r->activeInHierarchy()) DeactivateTree(*r);
    for (auto& r : roots) DestroyNow(*r);
    scene.roots_.clear();
}

}  // namespace hw
