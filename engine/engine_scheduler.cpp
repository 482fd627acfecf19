/*
 * Runs work that components put off: delayed calls and coroutine sequences, both tied to an owner
 * and dropped once it is gone. Each frame runs the due calls first, then resumes the due
 * sequences. Cancelling and stopping mostly set marks, since either can happen from inside a
 * running call; the lists are erased from at the end of RunDelayedCalls and RunSequences. Delayed
 * calls follow scaled time, while a sequence chooses its own kind of wait.
 */
#include <algorithm>

#include "engine/engine.h"

namespace hw {

namespace detail {
// These three read the same clocks and frame count that SequenceDue compares with.
double SequenceScaledNow() {
    return Engine::Current().time.time;
}
double SequenceRealtimeNow() {
    return Engine::Current().time.realtimeSinceStartup;
}
std::uint64_t SequenceFrame() {
    return Engine::Current().time.frameCount;
}
}  // namespace detail

void Engine::ScheduleCall(Component* owner, MethodKey key, float delay, float interval,
                          std::function<void()> call) {
    // The order number both identifies the call and settles ties, so calls due at the same time
    // run as they were scheduled.
    calls_.push_back({owner->self_, owner, key, time.time + delay, interval, callOrder_++, std::move(call)});
}

void Engine::CancelCalls(const Component* owner, const MethodKey& key, bool matchKey) {
    // Marked rather than erased, because RunDelayedCalls may be in the middle of the list.
    // ownerKey is only compared, not followed.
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
    // Collected before any call runs, so a call scheduled by another one waits for the next pass,
    // even with no delay.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (auto& c : calls_)
        if (!c.cancelled && c.due <= now) due.push_back({c.due, c.order});
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const std::uint64_t order = entry.second;  // a plain local: clang 14 cannot capture a binding
        // Looked up anew each time, since earlier calls may have grown the list or cancelled this
        // one.
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](auto& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        auto owner = it->owner.lock();
        if (!owner || owner->destroyed_) {
            it->cancelled = true;
            continue;
        }
        // A copy, because the list may move its entries while the function is running.
        auto call = it->call;
        // A single call is marked before it runs, so HasCalls no longer counts it from inside. A
        // repeating one moves on from its due time, not from now: due at 1.0 with interval 0.5, at
        // time 1.6 it runs once and is next due at 1.5, in the following pass. The small minimum
        // lets an interval of 0 advance.
        if (it->interval < 0)
            it->cancelled = true;
        else
            it->due += std::max(it->interval, 1e-6f);
        call();  // may add or cancel calls: `it` is not used after this
    }
    std::erase_if(calls_, [](auto& c) { return c.cancelled; });
    // Without a delay Destroy only queues, so this list does not change under the loop.
    for (auto& d : delayedDestroys_)
        if (d.due <= now)
            if (auto o = d.object.lock()) Destroy(o.get());
    std::erase_if(delayedDestroys_, [&](auto& d) { return d.due <= now || d.object.expired(); });
}

void Engine::StartSequence(Component* owner, std::string name, Sequence sequence) {
    // The engine owns the coroutine from here on, and FinishSequence destroys it.
    auto handle = sequence.Release();
    if (!handle) return;
    auto entry = std::make_shared<RunningSequence>();
    entry->owner = owner->self_;
    entry->ownerKey = owner;
    entry->name = std::move(name);
    entry->handle = handle;
    // Listed before its first part runs, which happens at once, so the sequence can already be
    // stopped from within.
    sequences_.push_back(entry);
    ResumeSequence(entry);
}

void Engine::ResumeSequence(const std::shared_ptr<RunningSequence>& entry) {
    auto& root = entry->handle.promise();
    // Only the leaf is resumed; the entry itself is finished when the root is done.
    Sequence::promise_type* leaf = root.leaf;
    // The old wait is cleared before resuming, so that it cannot outlast the step it belonged to.
    leaf->wait = Sequence::WaitKind::None;
    leaf->predicate = nullptr;
    // A coroutine must not be destroyed while it runs. If it stops itself, FinishSequence sees a
    // count of 1 and only marks it; the check after the resume then destroys it.
    ++entry->executing;
    Sequence::HandleType::from_promise(*leaf).resume();
    --entry->executing;
    if (entry->stopped || entry->handle.done()) FinishSequence(entry);
}

void Engine::FinishSequence(const std::shared_ptr<RunningSequence>& entry) {
    entry->stopped = true;
    // Clearing the handle makes a second call harmless.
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
    // A leaf stamped with the current frame is not due yet, even if its time has come.
    if (time.frameCount <= leaf.frame) return false;
    switch (leaf.wait) {
        case Sequence::WaitKind::None:
        case Sequence::WaitKind::Frame:
            return true;
        case Sequence::WaitKind::Scaled:
            // The tolerance absorbs rounding in summed times, so a wait does not end a frame late.
            return time.time + 1e-9 >= leaf.until;
        case Sequence::WaitKind::Realtime:
            // Unscaled time keeps this wait running when the time scale is 0.
            return time.realtimeSinceStartup + 1e-9 >= leaf.until;
        case Sequence::WaitKind::Until:
            return !leaf.predicate || leaf.predicate();
    }
    return true;
}

void Engine::RunSequences() {
    // Sequences started during this pass have already run their first part and wait for the next
    // one.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copying the pointer keeps the entry valid if the list grows during the resume.
        auto entry = sequences_[i];
        if (entry->stopped || !entry->handle) continue;
        auto owner = entry->owner.lock();
        if (!owner || owner->destroyed_) {
            FinishSequence(entry);
            continue;
        }
        if (SequenceDue(*entry->handle.promise().leaf)) ResumeSequence(entry);
    }
    // An entry goes only once its coroutine is destroyed, so one still executing stays listed.
    std::erase_if(sequences_, [](auto& s) { return s->stopped && !s->handle; });
}

}  // namespace hw
