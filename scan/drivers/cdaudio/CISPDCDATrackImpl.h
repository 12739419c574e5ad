#pragma once
// The driver of an audio-CD track ("DrvCDATrack", code "CDAT", 1.0). A track item is named
// as the disc's folder lists it ("Track07.cda"); the driver gives it an alias and the CD
// icon, the title, artist, album, year, comment and genre of the disc's CDDB look-up, and
// its length and number from the disc's table of contents, both taken from the scan
// context the audio-CD root item left for its tracks. It never writes "MpBtr". Without
// that context (the profile switched the audio-CD service off) a track gets its alias and
// icon only.

#include "model/drivers/CVQISPDBaseImpl.h"

class CISPDCDATrackImpl : public CVQISPDBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvCDATrack";
    static constexpr UINT kTypeTextId = 5005;
    static constexpr WORD kTrackIcon = 127;

    // The attributes it owns must be registered in the attribute registry.
    CISPDCDATrackImpl();
    ~CISPDCDATrackImpl() override;
    CISPDCDATrackImpl(const CISPDCDATrackImpl&) = delete;
    CISPDCDATrackImpl& operator=(const CISPDCDATrackImpl&) = delete;

    // A block group with one empty slot per owned attribute, S_OK.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    // "Internal error occured." for a name without a track number and for a track beyond
    // the disc's table of contents.
    HRESULT Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params) override;
    bool IsContainer() const override { return false; }
    LONG GetLevel() const override { return kISPDLevelContent; }
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;
    bool AcceptsFile(const std::wstring&) override { return false; }
    bool IsFileTestByExtension() override { return true; }
};
