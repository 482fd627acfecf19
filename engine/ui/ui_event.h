#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace hw {

// A list of listeners raised by a widget (click, value changed). Listeners added while raising
// are not called until the next raise.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& entry : copy) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace hw
