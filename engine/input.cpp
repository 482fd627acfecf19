#include "engine/input.h"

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
}

}  // namespace hw
