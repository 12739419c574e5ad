/*
 * Opens a media file either through an extractor pool or with the decoder in this process, and
 * answers stream queries from records kept at open time. A successful open sets m_pool, and that
 * pointer alone routes later frame grabs: set means each grab is a request that names m_path, null
 * means m_here decodes. The getters read m_streams and so work the same in both modes.
 */
#include "scan/sandbox/CDSMediaDetWrapper.h"

#include "scan/sandbox/CExtractorPool.h"
#include "scan/sandbox/ExtractorRequests.h"

#include <algorithm>

CDSMediaDetWrapper::CDSMediaDetWrapper() = default;
CDSMediaDetWrapper::~CDSMediaDetWrapper() = default;

HRESULT CDSMediaDetWrapper::OpenFile(const std::wstring& path)
{
    std::shared_ptr<VQScan::Extractor::CExtractorPool> pool = VQScan::Extractor::GetExtractorPool();
    if (pool->DecodesInProcess())
        return OpenFileHere(path);
    // Filled locally so that a failed request leaves the earlier file's path, streams and mode as
    // they were.
    std::vector<SMediaStreamInfo> streams;
    const HRESULT hr = VQScan::Extractor::ReadMediaStreamsOutside(*pool, path, streams);
    if (FAILED(hr))
        return hr;
    m_here.Close();
    // Holding the pool keeps it alive for later grabs and switches them to the extractor.
    m_pool = std::move(pool);
    m_streams = std::move(streams);
    m_path = path;
    return S_OK;
}

HRESULT CDSMediaDetWrapper::GetFrame(double seconds, int width, int height, RKFreeImage::CFIBitmapPtr& out)
{
    // Also taken before any open, when m_pool is still null; m_here then supplies the error.
    if (!m_pool)
        return GetFrameHere(seconds, width, height, out);
    // Answers from the records already read, without spending a request on a file that has no
    // usable picture.
    if (!HasVideo())
        return E_FAIL;
    return VQScan::Extractor::GrabFrameOutside(*m_pool, m_path, seconds, width, height, out);
}

HRESULT CDSMediaDetWrapper::GetFrames(const std::vector<double>& seconds, int width, int height,
                                      std::vector<RKFreeImage::CFIBitmapPtr>& out)
{
    if (m_pool && !HasVideo())
        return E_FAIL;
    // Through an extractor in one request, unless the reply could not carry them all.
    if (m_pool && !seconds.empty()) {
        const HRESULT hr = VQScan::Extractor::GrabFramesOutside(*m_pool, m_path, seconds, width, height, out);
        // Only E_INVALIDARG falls through to one request per frame; success and other failures are
        // final, so a stopped extractor is not tried again for each time.
        if (hr != E_INVALIDARG)
            return hr;
    }
    // Collected apart from out, so a failure halfway, say at the third of five times, hands over
    // none of the frames already grabbed.
    std::vector<RKFreeImage::CFIBitmapPtr> frames(seconds.size());
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const HRESULT hr = GetFrame(seconds[i], width, height, frames[i]);
        if (FAILED(hr))
            return hr;
    }
    out = std::move(frames);
    return S_OK;
}

HRESULT CDSMediaDetWrapper::OpenFileHere(const std::wstring& path)
{
    const HRESULT hr = m_here.OpenFile(path);
    if (FAILED(hr))
        return hr;
    // Dropped only once the decoder has the file open; from here on grabs go to m_here.
    m_pool.reset();
    m_streams = m_here.GetStreams();
    m_path = path;
    return S_OK;
}

HRESULT CDSMediaDetWrapper::GetFrameHere(double seconds, int width, int height, RKFreeImage::CFIBitmapPtr& out)
{
    return m_here.GetFrame(seconds, width, height, out);
}

const SMediaStreamInfo* CDSMediaDetWrapper::FindStream(BYTE kind, bool needsPicture) const
{
    // Kind 1 is video and 0 is audio. With needsPicture, a 0x0 video stream ahead of a 640x480 one
    // is passed over. The pointer refers into m_streams and is invalid after the next successful
    // open.
    for (const SMediaStreamInfo& s : m_streams)
        if (s.kind == kind && (!needsPicture || (s.videoWidth > 0 && s.videoHeight > 0)))
            return &s;
    return nullptr;
}

LONG CDSMediaDetWrapper::GetLength() const
{
    // Starting at 0 covers an empty list and keeps a negative length from showing; lengths 12, 95
    // and 40 give 95.
    LONG longest = 0;
    for (const SMediaStreamInfo& s : m_streams)
        longest = std::max(longest, s.length);
    return longest;
}

// The video getters share one search, so their values all describe the same stream.
LONG CDSMediaDetWrapper::GetVideoWidth() const { auto* s = FindStream(1, true); return s ? s->videoWidth : 0; }
LONG CDSMediaDetWrapper::GetVideoHeight() const { auto* s = FindStream(1, true); return s ? s->videoHeight : 0; }
LONG CDSMediaDetWrapper::GetVideoBitRate() const { auto* s = FindStream(1, true); return s ? s->videoBitRate : 0; }
double CDSMediaDetWrapper::GetFrameRate() const { auto* s = FindStream(1, true); return s ? s->frameRate : 0; }
LONG CDSMediaDetWrapper::GetAudioChannels() const { auto* s = FindStream(0, false); return s ? s->audioChannels : 0; }
LONG CDSMediaDetWrapper::GetAudioAvgBytesPerSec() const { auto* s = FindStream(0, false); return s ? s->audioAvgBytesPerSec : 0; }
LONG CDSMediaDetWrapper::GetAudioSamplesPerSec() const { auto* s = FindStream(0, false); return s ? s->audioSamplesPerSec : 0; }
