#pragma once
// The video driver ("DrvDSVid", code "DVID", 1.0): length, frame size, frame rate and sound
// format of videos (".avi", ".wmv", ".mpeg", ".mpg", ".asf", ".3gp", ".flv", ".mkv", ".mp4",
// ".mov", ".webm" and the other containers the media probe reads) through the media probe. Only files lying directly on their medium are read (0x80860066 for the
// others). The sound's "MpBtr" is in kilobits per second, as an audio file's. Switchable in
// a profile.

#include "scan/base/CFileContentTestI.h"
#include "scan/drivers/media/CISPDMediaBaseImpl.h"

namespace VQScan {

class CISPDDSVidImpl : public CISPDMediaBaseImpl, public CFileContentTestI {
public:
    static constexpr const wchar_t* kName = L"DrvDSVid";

    // The attributes it owns must be registered in the attribute registry.
    CISPDDSVidImpl();

    // False for a ".mts" or ".m2ts" file that does not begin like a transport stream (a
    // TypeScript declaration file): it stays a plain file.
    bool AcceptsFileContent(const std::wstring& diskPath) override;

    // The probe's HRESULT for a file it cannot open; that failure and any thrown error leave
    // the media read error (7105, with the failure's own words) as the last error and answer
    // their own code.
    HRESULT Scan(const SScanQueueElement& element, const SScanParams& params) override;
};

} // namespace VQScan
