/*
 * Turns a drive's table of contents into audio tracks, a playing time and a CDDB id. Open reads
 * the table, checks it, classifies it and only then derives lengths from it; the getters answer
 * from what Open stored. Tracks, lead-out and total are replaced together at the end of Open, so a
 * failed call leaves their earlier values, while the disc kind may already be the new one.
 */
#include "scan/cdaudio/CVQCDAudioInfo.h"

#include "scan/cdaudio/CDTocSource.h"

#include "core/errors/VQError.h"

namespace {

constexpr DWORD kFramesPerSecond = qbdrv::kCDFramesPerSecond;
constexpr DWORD kFramesPerMinute = 60 * kFramesPerSecond;
// A disc holds at most 99 tracks and ends by 99:59:74.
constexpr std::size_t kMaxTracks = 99;
// 100 * 4500 - 1 = 449999 frames, so the minutes of a checked position stay at 99 or less and fit
// the BYTE in SCDMsf.
constexpr DWORD kMaxFrame = 100 * kFramesPerMinute - 1;

// A table of contents whose numbers could not come from a disc is refused before any
// length is taken from it: starts rise, the lead-out follows them, everything fits a disc.
bool IsSound(const qbdrv::SCDToc& toc)
{
    if (toc.tracks.size() > kMaxTracks || toc.leadOutFrame > kMaxFrame)
        return false;
    for (std::size_t i = 0; i < toc.tracks.size(); ++i) {
        const DWORD start = toc.tracks[i].startFrame;
        // Equal starts are refused too. Strictly rising starts keep the unsigned subtraction in
        // Open from wrapping round to a huge length.
        if (start < qbdrv::kCDLeadInFrames || (i > 0 && start <= toc.tracks[i - 1].startFrame))
            return false;
    }
    // An empty table passes here and is then reported as a disc without audio, not as a damaged
    // one.
    return toc.tracks.empty() || toc.leadOutFrame > toc.tracks.back().startFrame;
}

LONG KindOf(const qbdrv::SCDToc& toc)
{
    std::size_t audio = 0;
    for (const auto& track : toc.tracks)
        audio += track.audio ? 1 : 0;
    if (audio == 0)
        return kCDDiscNoAudio;
    return audio == toc.tracks.size() ? kCDDiscAudio : kCDDiscMixed;
}

// For 152 this gives 2 + 5 + 1 = 8.
DWORD DigitSum(DWORD n)
{
    DWORD sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

} // namespace

SCDMsf SCDMsf::FromFrames(DWORD frames)
{
    SCDMsf msf;
    msf.minutes = static_cast<BYTE>(frames / kFramesPerMinute);
    msf.seconds = static_cast<BYTE>((frames / kFramesPerSecond) % 60);
    msf.frames = static_cast<BYTE>(frames % kFramesPerSecond);
    return msf;
}

DWORD SCDMsf::ToFrames() const { return minutes * kFramesPerMinute + seconds * kFramesPerSecond + frames; }

// The source is taken once, here; a later SetCDTocSource does not reach an object that already
// exists.
CVQCDAudioInfo::CVQCDAudioInfo() : m_source(GetCDTocSource()) {}

CVQCDAudioInfo::CVQCDAudioInfo(qbdrv::CCDTocSourcePtr source) : m_source(std::move(source)) {}

HRESULT CVQCDAudioInfo::Open(const std::wstring& drivePath)
{
    try {
        VQVerifyNotNull(m_source);
        qbdrv::SCDToc toc;
        std::wstring error;
        if (!m_source->ReadToc(drivePath, toc, error))
            return CVQErrorGlobal::Store(CVQError(E_FAIL, error));
        if (!IsSound(toc))
            return CVQErrorGlobal::Store(
                CVQError(E_FAIL, L"The table of contents of the disc in \"" + drivePath + L"\" is damaged."));

        m_discKind = KindOf(toc);
        if (m_discKind == kCDDiscNoAudio)
            return CVQErrorGlobal::Store(
                CVQError(VQ_E_CD_NO_AUDIO, L"The disc in \"" + drivePath + L"\" holds no audio track."));

        std::vector<STrack> tracks;
        for (std::size_t i = 0; i < toc.tracks.size(); ++i) {
            if (!toc.tracks[i].audio)
                continue;
            // Judged over the whole disc, data tracks included: an audio track followed by a data
            // track ends where the data track starts.
            const bool last = i + 1 == toc.tracks.size();
            const DWORD start = toc.tracks[i].startFrame;
            const DWORD end = last ? toc.leadOutFrame - 1 : toc.tracks[i + 1].startFrame;
            tracks.push_back(STrack{SCDMsf::FromFrames(end - start), SCDMsf::FromFrames(start)});
        }

        // The lead-out of the audio tracks: the last one's start and length added as MSF
        // values, plus one frame, carried into seconds and minutes.
        const STrack& lastTrack = tracks.back();
        // KindOf found at least one audio track, so back() is valid. For a single track from frame
        // 150 with the lead-out at 15150, the length is 14999 frames (3:19:74) and the start
        // 0:02:00: 201 * 75 + 74 + 0 + 1 = 15150.
        const DWORD frames = ((lastTrack.length.minutes + lastTrack.start.minutes) * 60u + lastTrack.length.seconds +
                              lastTrack.start.seconds) * kFramesPerSecond +
                             lastTrack.length.frames + lastTrack.start.frames + 1;
        m_leadOut = SCDMsf::FromFrames(frames);
        m_totalSeconds = m_leadOut.WholeSeconds();
        m_tracks = std::move(tracks);
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

bool CVQCDAudioInfo::GetTrackInfo(std::size_t index, DWORD& lengthSeconds, DWORD& startFrame) const
{
    if (index >= m_tracks.size())
        return false;
    lengthSeconds = m_tracks[index].length.WholeSeconds();
    startFrame = m_tracks[index].start.ToFrames();
    return true;
}

DWORD CVQCDAudioInfo::GetDiscId() const
{
    if (m_tracks.empty())
        return 0;
    DWORD sum = 0;
    for (const auto& track : m_tracks)
        sum += DigitSum(track.start.WholeSeconds());
    // Both times lose their frames before the subtraction, not after it, which can change the
    // result by a second. The mask keeps the value within the two middle bytes of the id.
    const DWORD playing = (m_totalSeconds - m_tracks.front().start.WholeSeconds()) & 0xFFFF;
    // One track starting at 2 seconds on a disc ending at 202 gives digit sum 2, playing time 200
    // and count 1: 0x0200C801.
    return ((sum % 255) << 24) | (playing << 8) | static_cast<DWORD>(m_tracks.size());
}
