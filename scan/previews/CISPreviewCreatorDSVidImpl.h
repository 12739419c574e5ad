#pragma once
// The video preview creator ("ISPreviewCrtDSVideo", 1.0): a JPEG sheet of frames (type 0)
// of a video file directly on its medium, option 1 pixels wide (1024) with option 2 columns
// (6) and option 3 rows (6).

#include "scan/previews/CISPreviewCreatorBase.h"

namespace VQISPreview {

class CISPreviewCreatorDSVidImpl : public CISPreviewCreatorBase {
public:
    static constexpr const wchar_t* kName = L"ISPreviewCrtDSVideo";
    static constexpr PropID kOptWidth = 1;
    static constexpr PropID kOptColumns = 2;
    static constexpr PropID kOptRows = 3;
    static constexpr PropID kOptionIds[] = {kOptWidth, kOptColumns, kOptRows};

    CISPreviewCreatorDSVidImpl() : CISPreviewCreatorBase(kName, 0x0100, kOptionIds) {}

    bool Accepts(const CVQISPtr& item, const std::wstring& fileName) override;
    // 0x80860066 for an item that is not a file directly on its medium (an archive member);
    // the probe's or the sheet's error otherwise, with the media read error (7105) as the
    // last error.
    HRESULT CreatePreviews(const CScanItemSourceI& source, CISPreviewDataVector& previews) override;

protected:
    void FillDefaultOptions(CVQPropSetI& props) override;
};

} // namespace VQISPreview
