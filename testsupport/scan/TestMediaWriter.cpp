/*
 * Encodes a small synthetic media file with FFmpeg: video of one flat grey per second, silent
 * audio, or both. The container follows from the file name. Encoders are opened and their streams
 * added before the header is written, since the header describes them; then all video goes through
 * Drain, then all audio, and the trailer ends the file. A failed step is a fatal assertion that
 * returns from the writer at once.
 */
#include "testsupport/scan/TestMediaWriter.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <cstring>
#include <memory>

namespace qbtest {

namespace {

struct Encoder {
    AVCodecContext* ctx = nullptr;
    AVStream* stream = nullptr;
    // Freeing a null context does nothing, so an Encoder left unused is fine. The stream is not
    // freed here because the format context owns it.
    ~Encoder() { avcodec_free_context(&ctx); }
};

// Sends one frame and writes the packets the encoder has ready, which may be none. A null frame
// starts the flush of what it still holds. EAGAIN (it wants more input) and EOF (it is flushed)
// both count as success.
bool Drain(AVFormatContext* out, Encoder& enc, AVFrame* frame)
{
    if (avcodec_send_frame(enc.ctx, frame) < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    int got = 0;
    while ((got = avcodec_receive_packet(enc.ctx, packet)) == 0) {
        // A frame lasts one tick of the frame rate, the last one too (as a camera writes it).
        if (enc.ctx->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration == 0)
            packet->duration = 1;
        // Writing the header may change the stream's time base, so it is read here for each
        // packet: 25 ticks of 1/25 become 90000 ticks of 1/90000.
        av_packet_rescale_ts(packet, enc.ctx->time_base, enc.stream->time_base);
        packet->stream_index = enc.stream->index;
        if (av_interleaved_write_frame(out, packet) < 0) {
            av_packet_free(&packet);
            return false;
        }
    }
    av_packet_free(&packet);
    return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
}

} // namespace

// Seconds 0 to 10 give 20 to 220 in steps of 20, so a frame's grey tells its second; second 11
// starts again at 20.
int TestFrameGrey(int second) { return 20 + (second % 11) * 20; }

void WriteTestMedia(const std::filesystem::path& file, const SMediaSpec& spec)
{
    AVFormatContext* out = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&out, nullptr, nullptr, file.c_str()), 0) << file;
    // The file is closed before the context that holds its handle is freed.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> guard(out, [](AVFormatContext* p) {
        if (p->pb)
            avio_closep(&p->pb);
        avformat_free_context(p);
    });
    Encoder video;
    Encoder audio;
    if (spec.video) {
        const AVCodec* codec =
            spec.videoCodec ? avcodec_find_encoder_by_name(spec.videoCodec) : avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        ASSERT_NE(codec, nullptr) << spec.videoCodec;
        video.ctx = avcodec_alloc_context3(codec);
        // One thread and the quickest settings: the frames are flat colours.
        video.ctx->thread_count = 1;
        // An encoder without one of these options returns an error, which is ignored, so the same
        // calls serve different codecs.
        if (video.ctx->priv_data) {
            av_opt_set(video.ctx->priv_data, "preset", "ultrafast", 0);  // libx264
            av_opt_set(video.ctx->priv_data, "deadline", "realtime", 0); // libvpx
            av_opt_set_int(video.ctx->priv_data, "cpu-used", 8, 0);
        }
        video.ctx->width = spec.width;
        video.ctx->height = spec.height;
        // One tick is one frame, so the frame index serves as the timestamp below.
        video.ctx->time_base = AVRational{1, spec.fps};
        video.ctx->framerate = AVRational{spec.fps, 1};
        video.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
        video.ctx->gop_size = 10;
        video.ctx->bit_rate = 200000;
        // Some containers, such as MP4, keep the codec headers in the file header instead of the
        // packets. The encoder must know this before it is opened.
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            video.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ASSERT_GE(avcodec_open2(video.ctx, codec, nullptr), 0);
        video.stream = avformat_new_stream(out, nullptr);
        video.stream->time_base = video.ctx->time_base;
        avcodec_parameters_from_context(video.stream->codecpar, video.ctx);
    }
    if (spec.audio) {
        const AVCodec* codec =
            spec.audioCodec ? avcodec_find_encoder_by_name(spec.audioCodec) : avcodec_find_encoder(AV_CODEC_ID_MP2);
        ASSERT_NE(codec, nullptr) << spec.audioCodec;
        ASSERT_NE(codec->sample_fmts, nullptr);
        audio.ctx = avcodec_alloc_context3(codec);
        audio.ctx->sample_fmt = codec->sample_fmts[0];
        audio.ctx->sample_rate = spec.sampleRate;
        av_channel_layout_default(&audio.ctx->ch_layout, spec.channels);
        audio.ctx->bit_rate = spec.audioBitRate;
        audio.ctx->time_base = AVRational{1, spec.sampleRate};
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            audio.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ASSERT_GE(avcodec_open2(audio.ctx, codec, nullptr), 0);
        audio.stream = avformat_new_stream(out, nullptr);
        audio.stream->time_base = audio.ctx->time_base;
        avcodec_parameters_from_context(audio.stream->codecpar, audio.ctx);
    }
    ASSERT_GE(avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);

    AVFrame* frame = av_frame_alloc();
    if (spec.video) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = spec.width;
        frame->height = spec.height;
        ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
        for (int i = 0; i < spec.seconds * spec.fps; ++i) {
            // The encoder may still hold the buffer of an earlier frame; this gives the frame a
            // new one then, so that picture isn't overwritten.
            ASSERT_GE(av_frame_make_writable(frame), 0);
            const int grey = TestFrameGrey(i / spec.fps);
            // Rows are filled one by one because linesize may be larger than the width.
            for (int y = 0; y < spec.height; ++y)
                std::memset(frame->data[0] + y * frame->linesize[0], grey, spec.width);
            // Both chroma planes have half the width and height, and 128 is their neutral value,
            // which leaves pure grey.
            for (int p = 1; p < 3; ++p)
                for (int y = 0; y < spec.height / 2; ++y)
                    std::memset(frame->data[p] + y * frame->linesize[p], 128, spec.width / 2);
            frame->pts = i;
            ASSERT_TRUE(Drain(out, video, frame));
        }
        ASSERT_TRUE(Drain(out, video, nullptr));
        // Drops the picture buffer and resets the fields, so the same frame can be set up again
        // for audio.
        av_frame_unref(frame);
    }
    if (spec.audio) {
        frame->format = audio.ctx->sample_fmt;
        // An encoder that takes any frame size names none.
        frame->nb_samples = audio.ctx->frame_size > 0 ? audio.ctx->frame_size : 1024;
        av_channel_layout_copy(&frame->ch_layout, &audio.ctx->ch_layout);
        frame->sample_rate = spec.sampleRate;
        ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
        const std::int64_t total = static_cast<std::int64_t>(spec.seconds) * spec.sampleRate;
        // Only whole frames are sent, so the sound may run slightly over: one second at 44100 Hz
        // in frames of 1152 samples takes 39 frames, 44928 samples.
        for (std::int64_t at = 0; at < total; at += frame->nb_samples) {
            ASSERT_GE(av_frame_make_writable(frame), 0);
            av_samples_set_silence(frame->data, 0, frame->nb_samples, spec.channels, audio.ctx->sample_fmt);
            frame->pts = at;
            ASSERT_TRUE(Drain(out, audio, frame));
        }
        ASSERT_TRUE(Drain(out, audio, nullptr));
    }
    av_frame_free(&frame);
    ASSERT_GE(av_write_trailer(out), 0);
}

} // namespace qbtest
