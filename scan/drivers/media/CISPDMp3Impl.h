#pragma once
// The audio driver ("DrvMp3", code "FMP3", 1.0): the tag texts and numbers and the audio
// properties of audio files (".mp3", ".ape", ".flac", ".mpc", ".ogg", ".wv", ".tta",
// ".spx") through TagLib. A file inside an archive is read from its extracted copy. A
// track or year of 0 is not written; texts are written as the tag holds them. Switchable in
// a profile.

#include "scan/drivers/media/CISPDMediaBaseImpl.h"
#include "scan/audiotags/CMp3Driver.h"

namespace VQScan {

class CISPDMp3Impl : public CISPDMediaBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvMp3";

    // The attributes it owns must be registered in the attribute registry.
    CISPDMp3Impl();

    // E_FAIL for a file TagLib cannot open (nothing written), an extractor's own failure code
    // when it failed otherwise; these and a thrown error leave the media read error (7105,
    // with the failure's own words) as the last error and answer their own code.
    HRESULT Scan(const SScanQueueElement& element, const SScanParams& params) override;

private:
    CMp3Driver m_reader;
};

} // namespace VQScan
