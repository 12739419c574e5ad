#pragma once
// The table of contents of the disc in a CD drive, as the audio-CD code asks it: every
// track with its number, whether it holds audio and where it starts, and the lead-out.
// Frame offsets (75 frames a second) count the 150-frame lead-in before the first track,
// as players show positions and as CDDB disc ids are computed.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace qbdrv {

inline constexpr DWORD kCDFramesPerSecond = 75;
inline constexpr DWORD kCDLeadInFrames = 150;

struct SCDTocTrack {
    UINT number = 0;       // as the disc numbers it, usually from 1
    bool audio = false;    // false for a data track
    DWORD startFrame = 0;  // lead-in counted
};

struct SCDToc {
    std::vector<SCDTocTrack> tracks; // in disc order
    DWORD leadOutFrame = 0;          // the end of the last track, lead-in counted
};

class CCDTocSourceI {
public:
    virtual ~CCDTocSourceI() = default;
    // drivePath: the drive's device node ("/dev/sr0") or a path on a disc mounted from it.
    // False with a text that says why when no table of contents can be read.
    virtual bool ReadToc(const std::wstring& drivePath, SCDToc& toc, std::wstring& error) = 0;
};

using CCDTocSourcePtr = std::shared_ptr<CCDTocSourceI>;

} // namespace qbdrv
