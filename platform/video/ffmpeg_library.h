#pragma once
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

namespace highwire {

// The FFmpeg functions the video decoder calls, each with the library that holds it.
#define HIGHWIRE_FFMPEG_FUNCTIONS(X)          \
    X(avutil, av_strerror)                    \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(swscale, sws_getContext)                \
    X(swscale, sws_scale)                     \
    X(swscale, sws_freeContext)               \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_close_input)         \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_guess_frame_rate)          \
    X(avformat, av_read_frame)

// FFmpeg and the hundred libraries its codecs bring are loaded the first time a video is opened,
// not when the game starts: most runs play no video, and loading them was half of a cold start.
struct FfmpegLibrary {
#define HIGHWIRE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    HIGHWIRE_FFMPEG_FUNCTIONS(HIGHWIRE_FFMPEG_POINTER)
#undef HIGHWIRE_FFMPEG_POINTER

    /// The loaded functions, loaded once for the process; null with `error` set when a library or a
    /// function is missing (the error is the same on every later call).
    static const FfmpegLibrary* Get(std::string* error);
};

}  // namespace highwire
