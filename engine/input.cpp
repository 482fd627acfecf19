/*
 * Turns queued key and touch events into one stable picture per frame. BeginFrame applies at most
 * one change per key, then folds all queued touch events into the finger list; State and Restore
 * copy that picture out and back in.
 */
#include "engine/input.h"

#include <algorithm>

namespace hw {

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    std::array<bool, N> touched{};
    std::deque<std::pair<Key, bool>> later;
    while (!queue_.empty()) {
        auto [key, pressed] = queue_.front();
        queue_.pop_front();
        const size_t i = Index(key);
        // Later changes to a key already handled wait in their original order. Two quick taps
        // queue press, release, press, release and so take four frames, one change in each.
        if (touched[i]) {
            later.push_back({key, pressed});
            continue;
        }
        touched[i] = true;
        if (pressed && !held_[i]) down_[i] = true;
        if (!pressed && held_[i]) up_[i] = true;
        held_[i] = pressed;
    }
    queue_ = std::move(later);
    ApplyTouches();
}

Input::FrameState Input::State() const {
    return FrameState{held_, down_, up_, axes_, buttons_, touches_, acceleration};
}

void Input::Restore(const FrameState& state) {
    held_ = state.held;
    down_ = state.down;
    up_ = state.up;
    axes_ = state.axes;
    buttons_ = state.buttons;
    touches_ = state.touches;
    acceleration = state.acceleration;
    queue_.clear();
    touchQueue_.clear();
}

void Input::ApplyTouches() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Runs parallel to touches_; new fingers are only appended, so indices below known still
    // match.
    std::vector<glm::vec2> before;
    for (auto& t : touches_) {
        before.push_back(t.position);
        t.phase = TouchPhase::Stationary;
    }
    const size_t known = touches_.size();
    for (const auto& e : touchQueue_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (it == touches_.end()) {
            // Lifting an unknown finger is ignored, while a move from one starts a new touch.
            if (e.kind == 2) continue;
            touches_.push_back(Touch{e.fingerId, e.position, {0.0f, 0.0f}, TouchPhase::Began});
            continue;
        }
        it->position = e.position;
        if (e.kind == 2) it->phase = TouchPhase::Ended;
    }
    touchQueue_.clear();
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        if (i >= known) continue;  // went down this frame
        t.deltaPosition = t.position - before[i];
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f))
            t.phase = TouchPhase::Moved;
    }
}

}  // namespace hw
