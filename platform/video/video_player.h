#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace highwire {

class VideoStream;

// The video player package: plays a video file into `texture`, which any RawImage can show. The
// file is decoded on a worker thread; each frame the player takes the picture that game time has
// reached (a buffer swap) and the renderer uploads it. At the end it stops and raises
// `loopPointReached`; a listener that prepares it again makes it loop. A file that cannot be played
// raises `errorReceived` with the reason, logs it and leaves the player stopped.
class VideoPlayer : public hw::Component {
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// The file to play.
    std::string url;
    bool playOnAwake = false;
    /// The picture; a 2x2 black texture until the first frame, then the video's size.
    std::shared_ptr<hw::ImageData> texture;

    hw::UiEvent<VideoPlayer&> loopPointReached;
    hw::UiEvent<VideoPlayer&> prepareCompleted;
    hw::UiEvent<VideoPlayer&, const std::string&> errorReceived;

    /// Opens `url` on the worker; `prepareCompleted` follows once its first picture is ready.
    void Prepare();
    /// Plays from the current position; prepares first when needed.
    void Play();
    void Pause();
    /// Ends playback and releases the decoder; the next Play starts from the beginning.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    /// Seconds of game time played since the start.
    double time() const { return time_; }
    /// Index of the picture in `texture` (from 0), -1 before the first.
    std::int64_t frame() const { return frame_; }
    /// The file's frame count, once prepared.
    std::int64_t frameCount() const { return frameCount_; }
    const std::string& lastError() const { return lastError_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    void Fail(const std::string& why);
    bool WaitsForFrames() const;

    std::unique_ptr<VideoStream> stream_;
    bool prepared_ = false;
    bool preparing_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    double time_ = 0;
    std::int64_t frame_ = -1;
    std::int64_t frameCount_ = 0;
    std::string lastError_;
};

}  // namespace highwire
