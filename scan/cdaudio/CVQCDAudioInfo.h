#pragma once
// The audio CD in a drive: its table of contents read once when it is opened, and what a
// scan asks of it: the audio tracks with their starts and lengths, how long the disc
// plays, and its CDDB disc id. Data tracks are left out of everything, so a mixed-mode
// disc is seen as its audio tracks alone.
//
// Times are MSF values (minutes, seconds, frames; 75 frames a second) whose positions
// count the 2-second lead-in, as CD players show them. A track's length reaches the
// next track's start; the disc's last track ends one frame before the lead-out, so that
// the lead-out is its start plus its length plus one frame.
//
// Shared between the audio-CD scan service and the scan context of the disc's root item.

#include "platform/drives/CCDTocSourceI.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

struct SCDMsf {
    BYTE minutes = 0;
    BYTE seconds = 0;
    BYTE frames = 0;

    static SCDMsf FromFrames(DWORD frames);
    DWORD ToFrames() const;
    DWORD WholeSeconds() const { return minutes * 60u + seconds; }
};

// Disc kinds.
inline constexpr LONG kCDDiscAudio = 0; // every track holds audio
inline constexpr LONG kCDDiscMixed = 1; // audio and data tracks
inline constexpr LONG kCDDiscNoAudio = 2;

// No audio track on the disc (the low 16 bits, 0x6E, are what callers look at).
inline constexpr HRESULT VQ_E_CD_NO_AUDIO = HRESULT_FROM_WIN32(ERROR_OPEN_FAILED);

class CVQCDAudioInfo {
public:
    struct STrack {
        SCDMsf length;
        SCDMsf start;
    };

    // Reads through the process-wide table-of-contents source (GetCDTocSource).
    CVQCDAudioInfo();
    explicit CVQCDAudioInfo(qbdrv::CCDTocSourcePtr source);

    // drivePath: the drive's device node, or a path on a disc mounted from it.
    // E_FAIL with the reason in the last-error object when no table of contents can be
    // read or it is damaged; VQ_E_CD_NO_AUDIO for a disc without audio tracks (its kind
    // is still known then).
    HRESULT Open(const std::wstring& drivePath);

    std::size_t GetTrackCount() const { return m_tracks.size(); }
    // False for an index at or past the count (the outputs are left alone). length: whole
    // seconds (frames dropped); start: the frame offset of the track's start.
    bool GetTrackInfo(std::size_t index, DWORD& lengthSeconds, DWORD& startFrame) const;
    const std::vector<STrack>& GetTracks() const { return m_tracks; }
    SCDMsf GetLeadOut() const { return m_leadOut; }
    DWORD GetTotalSeconds() const { return m_totalSeconds; }
    LONG GetDiscKind() const { return m_discKind; }
    // The CDDB disc id over the audio tracks; 0 while none is listed.
    DWORD GetDiscId() const;

private:
    qbdrv::CCDTocSourcePtr m_source;
    std::vector<STrack> m_tracks;
    SCDMsf m_leadOut;
    DWORD m_totalSeconds = 0;
    LONG m_discKind = kCDDiscNoAudio;
};

using CVQCDAudioInfoPtr = std::shared_ptr<CVQCDAudioInfo>;
