#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/video_decoder.h"

namespace highwire {

// A video file decoded ahead on a worker thread into a few reusable frame buffers. The main thread
// only takes finished pictures (a buffer swap), so the frame it draws never waits for a decoder.
class VideoStream {
  public:
    /// Starts the worker at once; it opens the file and decodes up to `depth` frames ahead.
    explicit VideoStream(std::string path, int depth = 3);
    /// Stops the worker and joins it.
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    enum class State { Opening, Playing, Ended, Failed };
    /// Ended: every frame has been decoded and taken.
    State state() const;
    std::string error() const;
    int width() const;
    int height() const;
    double frameRate() const;
    std::int64_t frameCount() const;
    /// When the last frame taken stops being shown (its time plus one frame), valid once Ended.
    double endSeconds() const;

    /// Takes the frames due at `seconds`, the newest one's pixels swapped into `into`; how many it took.
    /// With `waitForDue` it waits (bounded) until the worker has decoded past `seconds`: headless runs
    /// are deterministic that way; a window never waits.
    int TakeDue(double seconds, std::vector<std::uint8_t>& into, double& frameSeconds, bool waitForDue);
    /// Waits (bounded) until the file is open or has failed.
    void WaitOpened();

  private:
    void Run();
    bool DecodedPast(double seconds) const;

    std::string path_;
    size_t depth_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<VideoFrame> ready_;
    std::vector<VideoFrame> spare_;
    State state_ = State::Opening;
    bool decoderDone_ = false;
    bool stopping_ = false;
    std::string error_;
    int width_ = 0, height_ = 0;
    double frameRate_ = 25;
    std::int64_t frameCount_ = 0;
    double lastSeconds_ = -1;
    std::thread worker_;
};

}  // namespace highwire
