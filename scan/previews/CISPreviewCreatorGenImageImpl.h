#pragma once
// The image preview creator ("ISPreviewCrtImg", 1.0): a JPEG thumbnail (type 0) of an item
// that the image driver read, fitted into the box of options 1 and 2 (width 128, height 96
// by default; each side kept within 32 to 512). The picture it loads gives the item's image
// attributes too (the image driver leaves them to it).

#include "scan/previews/CISPreviewCreatorBase.h"

namespace VQISPreview {

class CISPreviewCreatorGenImageImpl : public CISPreviewCreatorBase {
public:
    static constexpr const wchar_t* kName = L"ISPreviewCrtImg";
    static constexpr PropID kOptWidth = 1;
    static constexpr PropID kOptHeight = 2;
    static constexpr PropID kOptionIds[] = {kOptWidth, kOptHeight};
    static constexpr LONG kMinSide = 32;
    static constexpr LONG kMaxSide = 512;

    CISPreviewCreatorGenImageImpl() : CISPreviewCreatorBase(kName, 0x0100, kOptionIds) {}

    bool Accepts(const CVQISPtr& item, const std::wstring& fileName) override;
    // E_FAIL for every failure (an unknown format, an undecodable file; the cause is in
    // the application log, and the reader's words in the last-error object under E_FAIL),
    // but VQ_E_EXTRACTOR_STOPPED for a file that stopped its extractor,
    // VQ_E_EXTRACTOR_REPLY for one whose reply was refused and E_ABORT for a cancelled scan.
    HRESULT CreatePreviews(const CScanItemSourceI& source, CISPreviewDataVector& previews) override;

    // The thumbnail box of the current options.
    void GetBoxSize(int& width, int& height);

protected:
    void FillDefaultOptions(CVQPropSetI& props) override;
};

} // namespace VQISPreview
