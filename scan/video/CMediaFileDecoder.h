#pragma once
// FFmpeg in this process: opens a media file, describes each of its streams and grabs video
// frames at a time and size. Its demuxers and decoders run on bytes from the scanned medium,
// where nothing turns a crash inside them into an error: the scan reaches them through the
// media probe (scan/sandbox/CDSMediaDetWrapper.h), which asks an extractor process when the
// scan's pool has one; the extractor runs them here.

#include "platform/win/WinTypes.h"
#include "scan/imaging/CFIBitmap.h"

#include <memory>
#include <string>
#include <vector>

struct SMediaStreamInfo {
    BYTE kind = 1; // 0 audio, 1 every other stream
    LONG length = 0; // whole seconds, truncated
    LONG audioChannels = 0;
    LONG audioAvgBytesPerSec = 0;
    LONG audioSamplesPerSec = 0;
    LONG videoWidth = 0;
    LONG videoHeight = 0;
    double frameRate = 0; // frames per second, 0 when the file does not tell
    LONG videoBitRate = 0; // bits per second, 0 when the file does not tell
    bool operator==(const SMediaStreamInfo&) const = default;
};

// The largest side of a grabbed frame.
inline constexpr int kMaxMediaFrameSide = 16384;

class CMediaFileDecoder {
public:
    CMediaFileDecoder();
    ~CMediaFileDecoder();
    CMediaFileDecoder(const CMediaFileDecoder&) = delete;
    CMediaFileDecoder& operator=(const CMediaFileDecoder&) = delete;

    // Opens a file on disk and describes its streams, replacing what an earlier open held (a
    // failure keeps it). The path is only ever a file: no other input protocol is reached
    // through it. A failure leaves its description in the last-error object (FFmpeg that
    // cannot be loaded names its library); one of FFmpeg's allocations that failed answers
    // E_OUTOFMEMORY (in an extractor, its memory limit), a file it cannot read E_FAIL.
    HRESULT OpenFile(const std::wstring& path);
    // The frame of the first video stream shown at seconds, scaled to width x height.
    // E_UNEXPECTED when nothing is open; E_FAIL without a video stream or decodable frame (its
    // description in the last-error object), E_OUTOFMEMORY as for OpenFile.
    HRESULT GetFrame(double seconds, int width, int height, RKFreeImage::CFIBitmapPtr& out);
    // Forgets the open file.
    void Close();

    const std::vector<SMediaStreamInfo>& GetStreams() const { return m_streams; }

private:
    struct SState;

    std::unique_ptr<SState> m_state;
    std::vector<SMediaStreamInfo> m_streams;
};
