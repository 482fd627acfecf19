/*
 * Encodes generated frames and muxes them into a file in one call, throwing when the muxer,
 * encoder or output cannot be set up. Each frame is sent to the encoder, and finished packets are
 * drained into the container straight away. A final flush collects what the encoder still holds
 * before the trailer completes the file.
 */
#pragma once
// Writes small mp4 files with FFmpeg's own mpeg4 encoder, so video tests need no fixture file.
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace highwire::testing {

// Frame i is a flat picture whose brightness steps with i, so consecutive frames differ.
inline void WriteTestVideo(const std::string& path, int width, int height, int frames, int fps) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0)
        throw std::runtime_error("no mp4 muxer");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) throw std::runtime_error("no mpeg4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = width;
    enc->height = height;
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->time_base = AVRational{1, fps};
    enc->framerate = AVRational{fps, 1};
    enc->gop_size = 12;
    enc->bit_rate = 400000;
    // Must be set before the encoder opens: mp4 keeps the codec's setup data in the file header,
    // not in the packets.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, codec, nullptr) < 0) throw std::runtime_error("cannot open the encoder");
    avcodec_parameters_from_context(stream->codecpar, enc);
    stream->time_base = enc->time_base;
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        throw std::runtime_error("cannot write " + path);
    if (avformat_write_header(format, nullptr) < 0) throw std::runtime_error("cannot write the header");

    AVFrame* frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(enc, packet) == 0) {
            packet->duration = 1;  // one frame; without it the muxer trims the last one
            // The muxer may replace the stream's time base while writing the header, so timestamps
            // are converted from the encoder's base for each packet.
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold a reference to the last picture; this gives the frame its own
        // buffer before it is overwritten.
        av_frame_make_writable(frame);
        // Spreads brightness from 30 to 230: with 10 frames, frame 1 gets 52. A single frame
        // divides by 1 instead of 0.
        const auto luma = static_cast<std::uint8_t>(30 + (i * 200) / (frames > 1 ? frames - 1 : 1));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) frame->data[0][y * frame->linesize[0] + x] = luma;
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = 128;
                frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>(90 + 4 * i);
            }
        frame->pts = i;
        avcodec_send_frame(enc, frame);
        drain();
    }
    // A null frame tells the encoder that input has ended, so the next drain receives the delayed
    // packets. The trailer must follow them.
    avcodec_send_frame(enc, nullptr);
    drain();
    av_write_trailer(format);
    avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avformat_free_context(format);
}

}  // namespace highwire::testing
