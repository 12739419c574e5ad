#pragma once
// The media probe as the scan uses it: opens a media file, describes each of its streams and
// grabs video frames at a time and size. The video driver reads its attributes from the stream
// records; the frame sheet draws its frames from the grabs.
//
// FFmpeg's demuxers and decoders run in an extractor process when the scan's pool has one
// (ExtractorRequests.h: a file that stops its extractor throws CVQError
// VQ_E_EXTRACTOR_STOPPED, a cancel E_ABORT); else, and in the Here forms, in this process
// (scan/video/CMediaFileDecoder.h) on bytes from the scanned medium, where nothing turns a
// crash inside them into an error.

#include "platform/win/WinTypes.h"
#include "scan/imaging/CFIBitmap.h"
#include "scan/video/CMediaFileDecoder.h"

#include <memory>
#include <string>
#include <vector>

namespace VQScan::Extractor {
class CExtractorPool;
}

class CDSMediaDetWrapper {
public:
    CDSMediaDetWrapper();
    ~CDSMediaDetWrapper();
    CDSMediaDetWrapper(const CDSMediaDetWrapper&) = delete;
    CDSMediaDetWrapper& operator=(const CDSMediaDetWrapper&) = delete;

    // Opens a file on disk and describes its streams, replacing what an earlier open held.
    // The path is only ever a file: no other input protocol is reached through it.
    HRESULT OpenFile(const std::wstring& path);

    // The frame of the first video stream shown at seconds, scaled to width x height.
    // E_UNEXPECTED when nothing is open; E_FAIL without a video stream or decodable frame.
    HRESULT GetFrame(double seconds, int width, int height, RKFreeImage::CFIBitmapPtr& out);
    // The frames at each of the times, as GetFrame grabs them one after the other (through an
    // extractor: all in one request). The first failure's code, and no frames.
    HRESULT GetFrames(const std::vector<double>& seconds, int width, int height,
                      std::vector<RKFreeImage::CFIBitmapPtr>& out);

    // The same, always decoded in this process (the extractor's own work).
    HRESULT OpenFileHere(const std::wstring& path);
    HRESULT GetFrameHere(double seconds, int width, int height, RKFreeImage::CFIBitmapPtr& out);

    const std::wstring& GetPath() const { return m_path; }
    const std::vector<SMediaStreamInfo>& GetStreams() const { return m_streams; }
    // The longest stream, in whole seconds; 0 without streams.
    LONG GetLength() const;
    bool HasVideo() const { return FindStream(1, true) != nullptr; }
    bool HasAudio() const { return FindStream(0, false) != nullptr; }
    // The first video stream's values (0 without one).
    LONG GetVideoWidth() const;
    LONG GetVideoHeight() const;
    LONG GetVideoBitRate() const;
    double GetFrameRate() const;
    // The first audio stream's values (0 without one).
    LONG GetAudioChannels() const;
    LONG GetAudioAvgBytesPerSec() const;
    LONG GetAudioSamplesPerSec() const;

private:
    const SMediaStreamInfo* FindStream(BYTE kind, bool needsPicture) const;

    // The file read in this process (nothing open while an extractor reads it).
    CMediaFileDecoder m_here;
    // The pool whose extractors read the open file (null: read here).
    std::shared_ptr<VQScan::Extractor::CExtractorPool> m_pool;
    std::vector<SMediaStreamInfo> m_streams;
    std::wstring m_path;
};
