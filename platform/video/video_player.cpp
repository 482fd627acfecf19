/*
 * Plays a VideoStream against game time: Update advances the clock, swaps the due picture into the
 * texture and turns the stream's state into events. Prepare creates the stream, the first picture
 * taken completes the preparation, and Stop destroys the stream. The flags are settled before a
 * listener runs, because it may call Play, Prepare or Stop from inside the event.
 */
#include "platform/video/video_player.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "platform/video/video_stream.h"

namespace highwire {

namespace {
// Pictures decoded ahead of the one shown: enough to ride over a slow frame, few enough to keep a
// 720p video to a handful of buffers.
constexpr int DecodeAhead = 2;
}  // namespace

// Zero bytes are transparent black, so the alpha bytes at 3, 7, 11 and 15 are raised to make the
// four pixels opaque.
VideoPlayer::VideoPlayer() : texture(std::make_shared<hw::ImageData>()) {
    texture->width = texture->height = 2;
    texture->rgba.assign(2 * 2 * 4, 0);
    for (size_t i = 3; i < texture->rgba.size(); i += 4) texture->rgba[i] = 255;
    texture->version = 1;
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (url.empty()) {
        Fail("no video file is set");
        return;
    }
    stream_ = std::make_unique<VideoStream>(url, DecodeAhead);
    preparing_ = true;
    time_ = 0;
    frame_ = -1;
}

void VideoPlayer::Play() {
    if (prepared_) {
        playing_ = true;
        return;
    }
    // Set before Prepare, because a failure in there runs Stop, which clears the flag; set
    // afterwards it would outlive the failed attempt.
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    // Joins the worker, so this can block until the decoder call in progress returns.
    stream_.reset();
    prepared_ = preparing_ = playing_ = playWhenPrepared_ = false;
    time_ = 0;
    frame_ = -1;
}

bool VideoPlayer::WaitsForFrames() const {
    return engine().config().headless;
}

void VideoPlayer::Fail(const std::string& why) {
    lastError_ = why;
    hw::LogError("Video player: " + why);
    Stop();
    errorReceived.Invoke(*this, why);
}

void VideoPlayer::Update() {
    if (!stream_ || (!playing_ && !preparing_)) return;
    const bool wait = WaitsForFrames();
    if (preparing_ && wait) stream_->WaitOpened();
    if (stream_->state() == VideoStream::State::Opening) return;
    if (playing_) time_ += engine().time.deltaTime;

    double shown = 0;
    const int taken = stream_->TakeDue(time_, texture->rgba, shown, wait);
    if (taken > 0) {
        texture->width = stream_->width();
        texture->height = stream_->height();
        ++texture->version;
        // Skipped pictures still count: taking 3 at frame 4 gives frame 7.
        frame_ += taken;
    }
    const auto state = stream_->state();
    if (state == VideoStream::State::Failed) {
        // error() returns a copy, so the text survives Stop destroying the stream inside Fail.
        Fail(stream_->error());
        return;
    }
    if (preparing_) {
        if (taken == 0) return;
        preparing_ = false;
        prepared_ = true;
        frameCount_ = stream_->frameCount();
        if (playWhenPrepared_) playing_ = true;
        playWhenPrepared_ = false;
        prepareCompleted.Invoke(*this);
        // The listener may have called Stop, so stream_ must not be touched after this event.
        return;
    }
    // Ended can come as soon as the last picture is taken; the time check keeps that picture up
    // for its own duration.
    if (state == VideoStream::State::Ended && time_ >= stream_->endSeconds()) {
        playing_ = false;
        loopPointReached.Invoke(*this);
    }
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::Inspect(hw::Inspector& in) const {
    in("url", url);
    in("isPrepared", prepared_);
    in("isPlaying", playing_);
    in("time", time_);
    in("frame", static_cast<double>(frame_));
    in("frameCount", static_cast<double>(frameCount_));
    in("textureVersion", static_cast<double>(texture ? texture->version : 0));
    in("lastError", lastError_);
    in("playOnAwake", playOnAwake);
    in("texture", texture);
    in("loopPointReached", loopPointReached);
    in("prepareCompleted", prepareCompleted);
    in("errorReceived", errorReceived);
}

}  // namespace highwire
