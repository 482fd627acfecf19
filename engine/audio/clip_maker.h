#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/sound_bank.h"

namespace hw {

// Makes a bank's clips on a thread of its own, so that a long clip (the music takes a few hundred
// milliseconds) never holds up a frame. Clips a playing source waits for go first.
class ClipMaker {
  public:
    explicit ClipMaker(const SoundBank& bank);
    /// Stops at once: the clip being made is given up, the rest of the queue dropped.
    ~ClipMaker();
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;

    /// Queues the clip unless it is queued already; `urgent` moves it to the front.
    void Want(const std::string& name, bool urgent);

  private:
    void Run();

    const SoundBank& bank_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace hw
