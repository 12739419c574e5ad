/*
 * Describes the streams of a media file and grabs scaled video frames from it, through FFmpeg
 * functions that are looked up at run time. Opening builds a new state and stream list on the side
 * and swaps both in once everything has succeeded. A grab works on that state: it opens the
 * decoder if there is none yet, seeks back, decodes forward to the wanted time and scales the
 * result to 24-bit BGR. The read position and the decoder are shared by all grabs, so calls on one
 * object must not overlap. Errors are thrown inside and become HRESULTs at the public methods.
 */
#include "scan/video/CMediaFileDecoder.h"

#include "core/log/CRKLog.h"
#include "core/resources/CLoadedLibrary.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "scan/imaging/RKFreeImage.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr UINT kIdsMediaFeature = 47201;

// The FFmpeg functions the decoder calls. FFmpeg is not linked: its libraries (and theirs,
// dozens of codecs) are loaded when the first media file is read, so that a start that reads
// none does not load them. The sonames are those of the headers compiled against (FFmpeg's
// soname is its major version), so the functions loaded have the types declared here.
struct SFFmpeg {
    // Each member bears the exact name of its function, because QB_TAKE uses one word for both the
    // symbol and the member. A function added here also needs its QB_TAKE line in LoadFFmpeg, or
    // it stays null.
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    decltype(&::av_seek_frame) av_seek_frame = nullptr;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_unref) av_frame_unref = nullptr;
    decltype(&::av_frame_move_ref) av_frame_move_ref = nullptr;
    decltype(&::av_dict_set) av_dict_set = nullptr;
    decltype(&::av_dict_free) av_dict_free = nullptr;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    decltype(&::sws_getContext) sws_getContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
};

// Joins string literals at compile time: "avutil" with a major version of 60 gives
// "libavutil.so.60".
#define QB_FFMPEG_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)
// Expects a local SFFmpeg named api where it is used.
#define QB_TAKE(library, fn) library.Take(#fn, api.fn)

// Loads avutil first because the other libraries build on it, and avcodec before avformat, which
// needs it. The library objects end with this function while the pointers live on, so the pointers
// depend on the libraries staying loaded after that.
SFFmpeg LoadFFmpeg()
{
    std::wstring feature;
    // The text serves as the message when a library fails to load, so a missing resource must not
    // leave it empty.
    if (!LoadResString(kIdsMediaFeature, feature))
        feature = L"Media files cannot be read";
    SFFmpeg api;
    const CLoadedLibrary util(QB_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), feature);
    QB_TAKE(util, av_frame_alloc);
    QB_TAKE(util, av_frame_free);
    QB_TAKE(util, av_frame_unref);
    QB_TAKE(util, av_frame_move_ref);
    QB_TAKE(util, av_dict_set);
    QB_TAKE(util, av_dict_free);
    QB_TAKE(util, av_log_set_level);
    const CLoadedLibrary codec(QB_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), feature);
    QB_TAKE(codec, avcodec_find_decoder);
    QB_TAKE(codec, avcodec_alloc_context3);
    QB_TAKE(codec, avcodec_free_context);
    QB_TAKE(codec, avcodec_parameters_to_context);
    QB_TAKE(codec, avcodec_open2);
    QB_TAKE(codec, avcodec_flush_buffers);
    QB_TAKE(codec, avcodec_send_packet);
    QB_TAKE(codec, avcodec_receive_frame);
    QB_TAKE(codec, av_packet_alloc);
    QB_TAKE(codec, av_packet_free);
    QB_TAKE(codec, av_packet_unref);
    const CLoadedLibrary format(QB_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), feature);
    QB_TAKE(format, avformat_open_input);
    QB_TAKE(format, avformat_find_stream_info);
    QB_TAKE(format, avformat_close_input);
    QB_TAKE(format, av_read_frame);
    QB_TAKE(format, av_seek_frame);
    const CLoadedLibrary scale(QB_FFMPEG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), feature);
    QB_TAKE(scale, sws_getContext);
    QB_TAKE(scale, sws_scale);
    QB_TAKE(scale, sws_freeContext);
    // The decoders' complaints about damaged files would go to stderr.
    api.av_log_set_level(AV_LOG_QUIET);
    return api;
}

#undef QB_TAKE
#undef QB_FFMPEG_SONAME

// The functions, loaded by the first caller (a failure throws the feature's words and the
// next caller tries again).
const SFFmpeg& FFmpeg()
{
    // C++ lets one thread run this initialisation while others arriving meanwhile wait for it.
    static const SFFmpeg api = LoadFFmpeg();
    return api;
}

// A failed FFmpeg call as the error the decoder answers: an allocation that failed answers
// E_OUTOFMEMORY (in an extractor that is its memory limit, which the program takes for a
// stopped reader, not for a file it cannot read), every other failure E_FAIL.
CVQError MediaError(int result, const std::wstring& text)
{
    return CVQError(result == AVERROR(ENOMEM) ? E_OUTOFMEMORY : E_FAIL, text);
}

// Bounds the output of a grab, not the video's own size. At the limit the pixel buffer takes 16384
// * 3 * 16384 = 805306368 bytes, which still fits an int.
constexpr int kMaxFrameSide = kMaxMediaFrameSide;
// Packets read after a seek before the grab gives up: bounds the work a damaged or
// endless stream can cause.
constexpr int kMaxPacketsPerGrab = 20000;

// The deleters let a throw at any point release what FFmpeg allocated. This one also closes the
// file. FFmpeg's function wants the address of the pointer in order to null it, and here that is
// the parameter's copy.
struct FormatCloser {
    void operator()(AVFormatContext* p) const { FFmpeg().avformat_close_input(&p); }
};
struct CodecCloser {
    void operator()(AVCodecContext* p) const { FFmpeg().avcodec_free_context(&p); }
};
struct FrameFree {
    void operator()(AVFrame* p) const { FFmpeg().av_frame_free(&p); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { FFmpeg().av_packet_free(&p); }
};
// Unlike the other free functions, this one takes the pointer itself.
struct ScaleFree {
    void operator()(SwsContext* p) const { FFmpeg().sws_freeContext(p); }
};

// Truncates to whole units, so 12.9 gives 12. The negated test also sends NaN to 0, and the upper
// bound is tested before the cast because casting a double that does not fit is undefined.
LONG ClampLong(double v)
{
    if (!(v > 0))
        return 0;
    return v >= static_cast<double>(std::numeric_limits<LONG>::max()) ? std::numeric_limits<LONG>::max()
                                                                        : static_cast<LONG>(v);
}

// For FFmpeg's 64-bit integers, such as bit rates: a negative value becomes 0 and one too large
// becomes the largest LONG.
LONG ClampLong(std::int64_t v)
{
    return static_cast<LONG>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<LONG>::max()));
}

// Prefers the stream's own duration, counted in its time base: 153600 units of 1/12800 s are 12 s.
// Without one it takes the whole file's duration, counted in microseconds, and 0 when neither is
// known.
double StreamSeconds(const AVFormatContext* format, const AVStream* stream)
{
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    return 0;
}

} // namespace

// All that belongs to one open file. The decoder stays null until the first grab, and videoIndex
// stays -1 when no stream qualifies as video.
struct CMediaFileDecoder::SState {
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecCloser> decoder;
    int videoIndex = -1;
};

CMediaFileDecoder::CMediaFileDecoder() = default;
// Defined here and not in the header, because destroying the unique_ptr needs the complete SState.
CMediaFileDecoder::~CMediaFileDecoder() = default;

// Afterwards the stream list is empty and GetFrame answers E_UNEXPECTED until the next successful
// open.
void CMediaFileDecoder::Close()
{
    m_state.reset();
    m_streams.clear();
}

HRESULT CMediaFileDecoder::OpenFile(const std::wstring& path)
{
    static const wchar_t* const kName = L"CDSMediaDetWrapper::OpenFile";
    try {
        const SFFmpeg& ff = FFmpeg();
        // "file:" and the protocol list keep a name such as "http:..." or "concat:..." a file
        // name, and keep playlists inside the file from reaching the network.
        const std::string url = "file:" + qbwin::WideToUtf8(path);
        AVDictionary* options = nullptr;
        ff.av_dict_set(&options, "protocol_whitelist", "file", 0);
        AVFormatContext* raw = nullptr;
        const int opened = ff.avformat_open_input(&raw, url.c_str(), nullptr, &options);
        // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success
        // and failure alike, before the throw below. A failed open has already freed the context
        // itself.
        ff.av_dict_free(&options);
        if (opened < 0)
            throw MediaError(opened, L"The media file cannot be opened: " + path);
        auto state = std::make_unique<SState>();
        // From here the state owns the context, and any later throw closes the file.
        state->format.reset(raw);
        // Reads ahead into the file to fill in what its header does not tell, such as frame rates,
        // so it has to come before the streams are described.
        if (const int found = ff.avformat_find_stream_info(raw, nullptr); found < 0)
            throw MediaError(found, L"The streams of the media file cannot be read: " + path);

        std::vector<SMediaStreamInfo> streams;
        for (unsigned i = 0; i < raw->nb_streams; ++i) {
            const AVStream* stream = raw->streams[i];
            const AVCodecParameters* par = stream->codecpar;
            SMediaStreamInfo info;
            info.length = ClampLong(StreamSeconds(raw, stream));
            if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
                info.kind = 0;
                info.audioChannels = par->ch_layout.nb_channels;
                // FFmpeg counts bits and the field bytes: 128000 becomes 16000, and an unknown
                // rate stays 0.
                info.audioAvgBytesPerSec = ClampLong(par->bit_rate / 8);
                info.audioSamplesPerSec = par->sample_rate;
            } else if (par->codec_type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
                // A cover picture is a one-frame "video" stream; it does not make the file a video.
                info.videoWidth = std::max(par->width, 0);
                info.videoHeight = std::max(par->height, 0);
                info.videoBitRate = ClampLong(par->bit_rate);
                // The average rate comes first, the stream's base rate is the fallback. Both parts
                // are checked before dividing, so an unknown rate gives 0; 30000/1001 gives about
                // 29.97.
                AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
                info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
                // The first video stream with a known size is the one GetFrame will use; later
                // ones are only described.
                if (state->videoIndex < 0 && info.videoWidth > 0 && info.videoHeight > 0)
                    state->videoIndex = static_cast<int>(i);
            }
            // Every stream gets an entry, also subtitles and cover pictures, so a position in the
            // list equals FFmpeg's stream index.
            streams.push_back(info);
        }
        // Nothing before this touches the members, which is how a failed open keeps the earlier
        // file.
        m_state = std::move(state);
        m_streams = std::move(streams);
        return S_OK;
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(kName, e);
        return CVQErrorGlobal::Store(e);
    } catch (...) {
        CRKLog::Instance().LogGPF(kName);
    }
    return E_FAIL;
}

// Video can be decoded only from a key frame onwards, so this seeks to one at or before the time
// and decodes until the wanted frame comes out. A time past the end gives the last frame decoded.
HRESULT CMediaFileDecoder::GetFrame(double seconds, int width, int height, RKFreeImage::CFIBitmapPtr& out)
{
    static const wchar_t* const kName = L"CDSMediaDetWrapper::GetBitmapBits";
    if (!m_state)
        return E_UNEXPECTED;
    try {
        const SFFmpeg& ff = FFmpeg();
        if (m_state->videoIndex < 0)
            throw CVQError(E_FAIL, L"The media file has no video stream.");
        // NaN and infinity are turned away here because the time is converted to an integer below.
        if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide || !std::isfinite(seconds))
            throw CVQError(E_INVALIDARG, L"");
        AVFormatContext* format = m_state->format.get();
        AVStream* stream = format->streams[m_state->videoIndex];
        // The decoder is opened once per file and kept. It moves into the state only after opening
        // has succeeded, so a later grab tries again after a failure.
        if (!m_state->decoder) {
            const AVCodec* codec = ff.avcodec_find_decoder(stream->codecpar->codec_id);
            if (codec == nullptr)
                throw CVQError(E_FAIL, L"No decoder for the video stream.");
            std::unique_ptr<AVCodecContext, CodecCloser> decoder(ff.avcodec_alloc_context3(codec));
            int opened = decoder ? ff.avcodec_parameters_to_context(decoder.get(), stream->codecpar) : AVERROR(ENOMEM);
            if (opened >= 0)
                opened = ff.avcodec_open2(decoder.get(), codec, nullptr);
            if (opened < 0)
                throw MediaError(opened, L"The video decoder cannot be opened.");
            m_state->decoder = std::move(decoder);
        }
        AVCodecContext* decoder = m_state->decoder.get();

        const double base = av_q2d(stream->time_base);
        if (!(base > 0))
            throw CVQError(E_FAIL, L"The video stream has no time base.");
        // Streams need not start at 0, and seconds count from the stream's start. With a start of
        // 1.5 s and a time base of 1/90000, second 5 is 6.5 s in the file, a timestamp of about
        // 585000. Negative seconds count as 0.
        const double start = stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * base : 0;
        const double target = start + std::max(seconds, 0.0);
        const auto ts = static_cast<std::int64_t>(target / base);
        // When there is no key frame to go back to, it tries timestamp 0 and accepts any frame.
        // The result of this second seek is not checked; reading goes on from wherever the file
        // then stands.
        if (ff.av_seek_frame(format, m_state->videoIndex, ts, AVSEEK_FLAG_BACKWARD) < 0)
            ff.av_seek_frame(format, m_state->videoIndex, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        // Drops the frames and references left from the previous position. It also lets a decoder
        // that an earlier grab drained to its end take packets again.
        ff.avcodec_flush_buffers(decoder);

        // Half a frame of tolerance, so that a time that falls between two frames takes the
        // one shown at that moment rather than the next.
        const double fps = av_q2d(stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate);
        // An unknown rate comes out as 0 or NaN, neither above 0, and gets a fixed millisecond.
        const double tolerance = fps > 0 ? 0.5 / fps : 0.001;
        std::unique_ptr<AVPacket, PacketFree> packet(ff.av_packet_alloc());
        std::unique_ptr<AVFrame, FrameFree> frame(ff.av_frame_alloc());
        std::unique_ptr<AVFrame, FrameFree> chosen(ff.av_frame_alloc());
        if (!packet || !frame || !chosen)
            throw MediaError(AVERROR(ENOMEM), L"The video frame cannot be decoded.");
        bool have = false;
        bool done = false;
        bool draining = false;
        // Packets of other streams count towards the limit too. Reaching it is no error in itself:
        // the latest frame decoded so far is used.
        for (int packets = 0; !done && packets < kMaxPacketsPerGrab; ++packets) {
            if (!draining) {
                const int read = ff.av_read_frame(format, packet.get());
                // Must be told apart first, since every other read error is treated as the end of
                // the file.
                if (read == AVERROR(ENOMEM))
                    throw MediaError(read, L"The video stream cannot be read.");
                if (read < 0) {
                    draining = true;
                    // The null packet makes the decoder hand out the frames it still holds back
                    // for reordering; without it the last frames of a file could not be grabbed.
                    ff.avcodec_send_packet(decoder, nullptr);
                } else if (packet->stream_index != m_state->videoIndex) {
                    ff.av_packet_unref(packet.get());
                    continue;
                } else {
                    // The result is not looked at: a packet the decoder rejects yields no frame
                    // and reading goes on. The decoder keeps its own reference to the data, so the
                    // packet can be released at once.
                    ff.avcodec_send_packet(decoder, packet.get());
                    ff.av_packet_unref(packet.get());
                }
            }
            // One packet may yield no frame or several, so the decoder is emptied before it gets
            // the next.
            for (;;) {
                const int got = ff.avcodec_receive_frame(decoder, frame.get());
                if (got == AVERROR(EAGAIN))
                    break;
                if (got == AVERROR(ENOMEM))
                    throw MediaError(got, L"The video frame cannot be decoded.");
                if (got < 0) { // the end of the stream, or a damaged packet: read on unless at the end
                    done = draining;
                    break;
                }
                const std::int64_t pts = frame->best_effort_timestamp;
                // A frame without a timestamp counts as being at the target, which ends the search
                // with it.
                const double at = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * base : target;
                // The move needs an empty destination, or the earlier frame's buffers would leak.
                // It leaves frame blank for the next receive.
                ff.av_frame_unref(chosen.get());
                ff.av_frame_move_ref(chosen.get(), frame.get());
                have = true;
                // At 25 frames per second the tolerance is 0.02 s. For a target of 5.00 the frame
                // at 4.96 reaches only 4.98 and decoding goes on; the one at 5.00 ends it.
                if (at + tolerance >= target) {
                    done = true;
                    break;
                }
            }
        }
        if (!have)
            throw CVQError(E_FAIL, L"No frame could be decoded at that time.");

        // Size and pixel format come from the decoded frame itself, as they may differ from what
        // the stream announced.
        std::unique_ptr<SwsContext, ScaleFree> scale(
            ff.sws_getContext(chosen->width, chosen->height, static_cast<AVPixelFormat>(chosen->format), width, height,
                           AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale)
            throw CVQError(E_FAIL, L"The frame cannot be scaled.");
        // Rounds each row up to a multiple of 4 bytes: a width of 64 stays at 192, a width of 65
        // goes from 195 to 196.
        const int pitch = (width * 3 + 3) & ~3;
        std::vector<BYTE> pixels(static_cast<std::size_t>(pitch) * height);
        // FFmpeg takes up to four planes; packed BGR has all its pixels in the first.
        BYTE* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        int pitches[4] = {pitch, 0, 0, 0};
        // The call answers the number of rows written, so anything but the full height is a
        // failure.
        if (ff.sws_scale(scale.get(), chosen->data, chosen->linesize, 0, chosen->height, planes, pitches) != height)
            throw CVQError(E_FAIL, L"The frame cannot be scaled.");
        return RKFreeImage::CreateFromBGR24(pixels.data(), width, height, pitch, out);
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(kName, e);
        return CVQErrorGlobal::Store(e);
    } catch (const std::bad_alloc&) {
        // Covers the pixel buffer above, so that running out of memory here answers the same code
        // as in FFmpeg.
        return CVQErrorGlobal::Store(CVQError(E_OUTOFMEMORY, L"The video frame cannot be decoded."));
    } catch (...) {
        CRKLog::Instance().LogGPF(kName);
    }
    return E_FAIL;
}
