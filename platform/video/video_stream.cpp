/*
 * Decodes on a worker thread and hands pictures over by timestamp. Run fills ready_ up to the
 * depth, TakeDue swaps due pixels out to the caller, and the buffers it gets back go through
 * spare_ to the worker again. One mutex guards the shared state, and one condition variable
 * signals both ways: room for the worker, pictures or a state change for the main thread.
 */
#include "platform/video/video_stream.h"

#include <chrono>

namespace highwire {

namespace {
// A stuck decoder must not hang a headless run: waits give up after this long.
constexpr auto MaxWait = std::chrono::seconds(5);
}  // namespace

// A depth below 1 becomes 1, since with a depth of 0 the worker would never see room to decode.
VideoStream::VideoStream(std::string path, int depth)
    : path_(std::move(path)), depth_(static_cast<size_t>(depth < 1 ? 1 : depth)) {
    worker_ = std::thread([this] { Run(); });
}

VideoStream::~VideoStream() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between testing its wait condition and
        // falling asleep.
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void VideoStream::Run() {
    VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(path_, &error)) {
        std::lock_guard lock(mutex_);
        state_ = State::Failed;
        error_ = error;
        changed_.notify_all();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        width_ = decoder.width();
        height_ = decoder.height();
        frameRate_ = decoder.frameRate();
        frameCount_ = decoder.frameCount();
        state_ = State::Playing;
    }
    changed_.notify_all();
    bool any = false;
    for (;;) {
        VideoFrame frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || ready_.size() < depth_; });
            if (stopping_) return;
            if (!spare_.empty()) {
                frame = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        // Decoding runs without the lock, so TakeDue can take pictures meanwhile.
        const auto result = decoder.Next(frame, &error);
        std::lock_guard lock(mutex_);
        if (result == VideoDecoder::Result::Frame) {
            any = true;
            ready_.push_back(std::move(frame));
        } else if (result == VideoDecoder::Result::End && any) {
            // state_ stays Playing here; state() reports Ended once the queued pictures are taken
            // too.
            decoderDone_ = true;
        } else {
            state_ = State::Failed;
            error_ = result == VideoDecoder::Result::End ? path_ + ": the video holds no pictures"
                                                         : path_ + ": " + error;
        }
        changed_.notify_all();
        if (result != VideoDecoder::Result::Frame) return;
    }
}

VideoStream::State VideoStream::state() const {
    std::lock_guard lock(mutex_);
    if (state_ == State::Playing && decoderDone_ && ready_.empty()) return State::Ended;
    return state_;
}

std::string VideoStream::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

int VideoStream::width() const {
    std::lock_guard lock(mutex_);
    return width_;
}

int VideoStream::height() const {
    std::lock_guard lock(mutex_);
    return height_;
}

double VideoStream::frameRate() const {
    std::lock_guard lock(mutex_);
    return frameRate_;
}

std::int64_t VideoStream::frameCount() const {
    std::lock_guard lock(mutex_);
    return frameCount_;
}

double VideoStream::endSeconds() const {
    std::lock_guard lock(mutex_);
    // At 25 frames per second a last picture at 9.96 ends at 10.0.
    return lastSeconds_ + 1.0 / frameRate_;
}

void VideoStream::WaitOpened() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, MaxWait, [this] { return state_ != State::Opening; });
}

int VideoStream::TakeDue(double seconds, std::vector<std::uint8_t>& into, double& frameSeconds,
                         bool waitForDue) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + MaxWait;
    int took = 0;
    for (;;) {
        // With pictures at 0.04 and 0.08 and `seconds` at 0.09, both are taken: the second swap
        // leaves 0.08 in the caller's buffer and returns the 0.04 pixels to spare_.
        while (!ready_.empty() && ready_.front().seconds <= seconds) {
            VideoFrame& due = ready_.front();
            into.swap(due.rgba);
            frameSeconds = lastSeconds_ = due.seconds;
            spare_.push_back(std::move(due));
            ready_.pop_front();
            ++took;
        }
        // Wakes a worker stopped by a full queue before this thread waits on it; otherwise both
        // would sleep until the deadline.
        if (took > 0) changed_.notify_all();
        // A picture left in the queue lies after `seconds`, so there is nothing more to wait for;
        // an empty queue cannot tell.
        const bool settled = state_ == State::Failed || decoderDone_ || !ready_.empty();
        if (!waitForDue || settled) break;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    return took;
}

}  // namespace highwire
