/*
 * Decodes the video stream of a file into RGBA pictures with their times in seconds, calling
 * FFmpeg through the function table from FfmpegLibrary. Open sets up the container, codec and
 * scaler in a fresh Impl and works out size, frame rate and frame count. Next then delivers one
 * picture per call, feeding packets to the codec until a picture comes out, and empties the codec
 * once the file ends. Next needs a successful Open before it and returns an error otherwise.
 */
#include "platform/video/video_decoder.h"

#include <algorithm>
#include <cmath>

#include "platform/video/ffmpeg_library.h"

namespace highwire {

namespace {

std::string AvError(const FfmpegLibrary& ff, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(code, text, sizeof(text));
    return text;
}

}  // namespace

// Owns the FFmpeg objects of one open file, so replacing the Impl closes that file.
struct VideoDecoder::Impl {
    const FfmpegLibrary* ff = nullptr;  // set once a file is being opened
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    int stream = -1;
    AVRational timeBase{1, 25};
    std::int64_t startPts = 0;
    std::int64_t index = 0;
    // Set once the file has been read to its end; from then on Next only collects what the codec
    // still holds.
    bool draining = false;

    // Without the function table nothing was allocated. The FFmpeg release functions accept null
    // objects, so an Open that stopped halfway is cleaned up here too.
    ~Impl() {
        if (!ff) return;
        ff->sws_freeContext(scaler);
        ff->av_frame_free(&decoded);
        ff->av_packet_free(&packet);
        ff->avcodec_free_context(&codec);
        ff->avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string* error) {
    impl_ = std::make_unique<Impl>();
    auto& d = *impl_;
    // Replacing impl_ destroys the object `d` refers to, so callers must return at once. The new
    // Impl has no codec, which makes Next report that no video is open.
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        impl_ = std::make_unique<Impl>();
        return false;
    };
    std::string unavailable;
    d.ff = FfmpegLibrary::Get(&unavailable);
    if (!d.ff) return fail("video cannot be played here (" + unavailable + ")");
    const FfmpegLibrary& ff = *d.ff;
    if (int rc = ff.avformat_open_input(&d.format, path.c_str(), nullptr, nullptr); rc < 0)
        return fail("cannot open (" + AvError(ff, rc) + ")");
    if (int rc = ff.avformat_find_stream_info(d.format, nullptr); rc < 0)
        return fail("no stream information (" + AvError(ff, rc) + ")");
    const AVCodec* decoderCodec = nullptr;
    // The two -1 values leave the choice of stream to FFmpeg, which also hands back a decoder for
    // it.
    d.stream = ff.av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoderCodec, 0);
    if (d.stream < 0 || !decoderCodec) return fail("no playable video stream");
    AVStream* stream = d.format->streams[d.stream];
    d.codec = ff.avcodec_alloc_context3(decoderCodec);
    if (!d.codec || ff.avcodec_parameters_to_context(d.codec, stream->codecpar) < 0)
        return fail("unsupported codec parameters");
    d.codec->thread_count = 1;  // the decoder already runs on its own thread
    if (int rc = ff.avcodec_open2(d.codec, decoderCodec, nullptr); rc < 0)
        return fail("cannot open the " + std::string(decoderCodec->name) + " decoder (" + AvError(ff, rc) +
                    ")");
    // The scale below divides by these sizes, and the scaler needs the pixel format.
    if (d.codec->width <= 0 || d.codec->height <= 0 || d.codec->pix_fmt == AV_PIX_FMT_NONE)
        return fail("the video has no picture size");

    // One factor for both sides keeps the proportions, and the 1.0 prevents enlarging.
    const double scale = std::min({1.0, static_cast<double>(MaxWidth) / d.codec->width,
                                   static_cast<double>(MaxHeight) / d.codec->height});
    // Clearing the lowest bit makes the size even: 853 becomes 852. The lower limit of 2 keeps
    // very flat pictures from ending at 0.
    width_ = std::max(2, static_cast<int>(std::lround(d.codec->width * scale)) & ~1);
    height_ = std::max(2, static_cast<int>(std::lround(d.codec->height * scale)) & ~1);
    d.scaler = ff.sws_getContext(d.codec->width, d.codec->height, d.codec->pix_fmt, width_, height_,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    d.packet = ff.av_packet_alloc();
    d.decoded = ff.av_frame_alloc();
    if (!d.scaler || !d.packet || !d.decoded) return fail("cannot convert its pictures");

    d.timeBase = stream->time_base;
    // Subtracted from the timestamps in Next so time counts from the stream's start: with a
    // 1/90000 time base and a start of 9000, timestamp 99000 is second 1.0.
    d.startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const AVRational rate = ff.av_guess_frame_rate(d.format, stream, nullptr);
    frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    // The container's own count comes first, then an estimate from a duration. The stream's
    // duration is in its time base, the container's in AV_TIME_BASE units: 900000 ticks of 1/90000
    // s are 10 s, or 250 frames at 25 per second.
    if (stream->nb_frames > 0) {
        frameCount_ = stream->nb_frames;
    } else if (stream->duration != AV_NOPTS_VALUE) {
        frameCount_ = std::llround(static_cast<double>(stream->duration) * av_q2d(d.timeBase) * frameRate_);
    } else if (d.format->duration != AV_NOPTS_VALUE) {
        frameCount_ = std::llround(static_cast<double>(d.format->duration) / AV_TIME_BASE * frameRate_);
    }
    return true;
}

VideoDecoder::Result VideoDecoder::Next(VideoFrame& frame, std::string* error) {
    auto& d = *impl_;
    if (!d.codec) {
        if (error) *error = "no video is open";
        return Result::Error;
    }
    const FfmpegLibrary& ff = *d.ff;
    // Asks for a picture before reading on, because one packet need not yield exactly one picture.
    for (;;) {
        const int received = ff.avcodec_receive_frame(d.codec, d.decoded);
        if (received == 0) {
            // Rows are packed without padding, matching the stride of width times 4. A frame
            // passed in again can reuse its memory.
            frame.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
            std::uint8_t* planes[4] = {frame.rgba.data(), nullptr, nullptr, nullptr};
            int strides[4] = {width_ * 4, 0, 0, 0};
            ff.sws_scale(d.scaler, d.decoded->data, d.decoded->linesize, 0, d.codec->height, planes, strides);
            const std::int64_t pts = d.decoded->best_effort_timestamp;
            // Without a timestamp the time comes from the number of pictures delivered: index 50
            // at 25 per second is 2.0 s.
            frame.seconds = pts == AV_NOPTS_VALUE
                                ? static_cast<double>(d.index) / frameRate_
                                : static_cast<double>(pts - d.startPts) * av_q2d(d.timeBase);
            ++d.index;
            // Released only after sws_scale has read the pixels, which belong to the decoded
            // frame.
            ff.av_frame_unref(d.decoded);
            return Result::Frame;
        }
        if (received == AVERROR_EOF) return Result::End;
        // EAGAIN only means the codec wants more input, so the loop goes on to read a packet.
        if (received != AVERROR(EAGAIN)) {
            if (error) *error = "decoding failed (" + AvError(ff, received) + ")";
            return Result::Error;
        }
        if (d.draining) return Result::End;
        const int read = ff.av_read_frame(d.format, d.packet);
        if (read == AVERROR_EOF) {
            d.draining = true;
            // A null packet tells the codec that no more input follows, so it gives out the
            // pictures it held back for reordering and then reports the end.
            ff.avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (read < 0) {
            if (error) *error = "reading failed (" + AvError(ff, read) + ")";
            return Result::Error;
        }
        if (d.packet->stream_index == d.stream) {
            const int sent = ff.avcodec_send_packet(d.codec, d.packet);
            // The codec keeps its own reference to the data it needs. The same packet object
            // serves the next read, so it is released here whether or not sending worked.
            ff.av_packet_unref(d.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                if (error) *error = "a damaged packet (" + AvError(ff, sent) + ")";
                return Result::Error;
            }
        } else {
            // Packets of other streams, such as sound, are skipped but hold data that must be
            // released as well.
            ff.av_packet_unref(d.packet);
        }
    }
}

}  // namespace highwire
