#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace highwire {

// One decoded picture: RGBA rows top-down, and when it is due from the start of the video.
struct VideoFrame {
    std::vector<std::uint8_t> rgba;
    double seconds = 0;
};

// Reads a video file frame by frame into RGBA pictures (FFmpeg behind this door). Not thread-safe:
// one thread owns a decoder.
class VideoDecoder {
  public:
    /// Pictures larger than this box are scaled down into it, keeping their shape.
    static constexpr int MaxWidth = 1280;
    static constexpr int MaxHeight = 720;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens the file and its first video stream; false with `error` set when it cannot be played.
    bool Open(const std::string& path, std::string* error);
    int width() const { return width_; }
    int height() const { return height_; }
    /// Frames per second as the file states it (25 when it states none).
    double frameRate() const { return frameRate_; }
    /// The file's frame count, or an estimate from its duration; 0 when it says neither.
    std::int64_t frameCount() const { return frameCount_; }

    enum class Result { Frame, End, Error };
    /// Decodes the next picture into `frame` (its buffer is reused).
    Result Next(VideoFrame& frame, std::string* error);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
    double frameRate_ = 25;
    std::int64_t frameCount_ = 0;
};

}  // namespace highwire
