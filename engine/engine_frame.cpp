/*
 * Runs one frame in a fixed order: the clocks advance first, then systems hooked in by stage
 * alternate with the component passes for fixed steps, starts, updates and late updates. Tweens
 * gets the scaled step, FixedPhysics the fixed one and the other stages the unscaled one. Scene
 * changes come before Render, so it already meets the new scene, and the destroy queues are
 * emptied after Present. Callbacks may add or remove systems and components in the middle of a
 * pass, so the loops work from copied ids, moved batches and indexes.
 */
#include <algorithm>
#include <vector>

#include "engine/engine.h"

namespace hw {

void Engine::Frame(float unscaledDelta) {
    MakeCurrent();
    // The destructor clears the flag on each way out of the frame, also when a callback throws.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    // 1. time
    const float unscaled = std::clamp(unscaledDelta, 0.0f, time.maximumDeltaTime);
    // The clamped step feeds all the clocks below: with a maximum of 0.1, a step of 0.5 counts as
    // 0.1 and a negative one as 0.
    time.unscaledDeltaTime = unscaled;
    time.deltaTime = unscaled * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += unscaled;
    // This is the sum of the clamped steps, not a wall clock, so headless runs repeat exactly.
    time.realtimeSinceStartup = time.unscaledTime;
    ++time.frameCount;
    RunSystems(Stage::Events, unscaled);
    // 2. fixed steps
    RunFixedSteps();
    // 3. input
    RunSystems(Stage::Input, unscaled);
    RunSystems(Stage::Services, unscaled);
    // 4. pending starts
    RunStarts();
    // 5. update
    RunUpdates(UpdatePass::Update);
    // 6. delayed calls, then sequences
    RunDelayedCalls();
    RunSequences();
    // 7. tweens
    RunSystems(Stage::Tweens, time.deltaTime);
    // 8. late update
    RunUpdates(UpdatePass::Late);
    // 9. scene changes and background loads
    ApplySceneChanges();
    // 10. rendering
    RunSystems(Stage::Render, unscaled);
    RunSystems(Stage::Present, unscaled);
    // 11. destruction
    DestroyPending();
}

void Engine::RunFixedSteps() {
    // Time left over is carried to the next frame: with steps of 0.02, a frame of 0.05 runs two
    // and keeps 0.01. A time scale of 0 adds nothing.
    fixedAccumulator_ += time.deltaTime;
    const float frameDelta = time.deltaTime;
    // A small tolerance keeps 0.02 s steps from drifting a step late on float sums.
    while (fixedAccumulator_ + 1e-7 >= time.fixedDeltaTime) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        time.inFixedStep = true;
        // Code called inside the step reads the fixed step as deltaTime; the frame's own value is
        // put back after each step.
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        RunUpdates(UpdatePass::Fixed);
        RunSystems(Stage::FixedPhysics, time.fixedDeltaTime);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
}

void Engine::RunSystems(Stage stage, float step) {
    // Systems run in the order they were added. One added during the pass is not among these ids
    // and waits for the stage's next run; one removed before its turn is no longer found and is
    // skipped.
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

void Engine::RunStarts() {
    // The components left waiting were all inactive or disabled, and none has been enabled since.
    if (startsEpoch_ == startsChecked_) return;
    // Noted before the loop, so a change of the epoch during a Start makes the next call look
    // through the queue again.
    startsChecked_ = startsEpoch_;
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
            // Set before the call, so a component queued twice, or met again from within its own
            // Start, is not started a second time.
            c->started_ = true;
            c->startQueued_ = false;
            ranAny = true;
            c->Start();
        }
        // Waiting components go behind those the Starts have just queued. If three wait and one
        // was queued, the size is 4 against 3 and another round runs; if the sizes are equal,
        // another round would only meet the same inactive ones.
        for (auto& w : waiting) pendingStarts_.push_back(w);
        if (!ranAny) break;
        // Only components queued by these Starts are taken in the next round.
        if (pendingStarts_.size() == waiting.size()) break;
    }
}

void Engine::RunUpdates(UpdatePass pass) {
    auto& list = pass == UpdatePass::Update  ? updateList_
                 : pass == UpdatePass::Fixed ? fixedList_
                                             : lateList_;
    // Entries added during the pass lie beyond this count and get their first call in the next
    // pass.
    const size_t count = list.size();
    bool anyDead = false;
    for (size_t i = 0; i < count; ++i) {
        // The list may grow (and move) during a call, so entries are reached by index only.
        Component* raw = list[i].component;
        // The handle is tested first because the raw pointer may dangle once it has expired.
        if (list[i].handle.expired() || raw->destroyed_) {
            list[i].handle.reset();
            anyDead = true;
            continue;
        }
        if (!raw->started_ || !raw->isActiveAndEnabled()) continue;
        // Holds the component through its own call, even if the call drops the last other
        // reference.
        const std::shared_ptr<Component> c = list[i].handle.lock();
        if (pass == UpdatePass::Update) {
            c->Update();
            if (!c->wantsUpdate_) list[i].handle.reset(), anyDead = true;
        } else if (pass == UpdatePass::Fixed) {
            c->FixedUpdate();
            if (!c->wantsFixedUpdate_) list[i].handle.reset(), anyDead = true;
        } else {
            c->LateUpdate();
            if (!c->wantsLateUpdate_) list[i].handle.reset(), anyDead = true;
        }
    }
    // Dead entries are only emptied during the loop and erased here, so the indexes stay valid
    // while calls run.
    if (anyDead) std::erase_if(list, [](auto& e) { return e.handle.expired(); });
}

}  // namespace hw
