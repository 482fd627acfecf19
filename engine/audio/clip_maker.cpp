/*
 * Makes sound clips on one worker thread: Want puts names in a queue under mutex_, and Run takes
 * them from the front and has the bank make each with the lock released, so Want does not wait for
 * a clip being made.
 */
#include "engine/audio/clip_maker.h"

#include <algorithm>

namespace hw {

ClipMaker::ClipMaker(const SoundBank& bank) : bank_(bank), thread_([this] { Run(); }) {}

ClipMaker::~ClipMaker() {
    {
        // Set under the lock so that Run cannot miss the wake between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void ClipMaker::Want(const std::string& name, bool urgent) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (bank_.Made(name)) return;
        auto it = std::find(queue_.begin(), queue_.end(), name);
        if (it != queue_.end()) {
            if (!urgent || it == queue_.begin()) return;
            queue_.erase(it);
        }
        if (urgent)
            queue_.push_front(name);
        else
            queue_.push_back(name);
    }
    wake_.notify_one();
}

void ClipMaker::Run() {
    for (;;) {
        std::string name;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            name = std::move(queue_.front());
            queue_.pop_front();
        }
        bank_.Find(name, stopping_);
    }
}

}  // namespace hw
