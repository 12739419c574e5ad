/*
 * Makes the preview of a video item: takes the file's disk path, has a sheet of frames drawn,
 * brings it to 24 bits and encodes it as JPEG into a memory file. Inside the try block failed
 * steps throw CVQError, and one handler records the media read error and returns the original
 * code. The list is cleared first and filled last, so only S_OK comes with a preview.
 */
#include "scan/previews/CISPreviewCreatorDSVidImpl.h"

#include "scan/errors/MediaReadError.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/previews/CRKDSVideoFileThumbnailsCreator.h"

#include "catalog/previews/CCatModuleI.h"

#include "model/collections/ISDriverLookups.h"

#include "core/errors/VQError.h"
#include "core/files/CVQFileMemImpl.h"

namespace VQISPreview {

namespace {

// These serve both as stored defaults and as fallbacks for missing options in CreatePreviews.
constexpr LONG kDefaultSheetWidth = 1024;
constexpr LONG kDefaultColumns = 6;
constexpr LONG kDefaultRows = 6;
} // namespace

void CISPreviewCreatorDSVidImpl::FillDefaultOptions(CVQPropSetI& props)
{
    props.SetValue(kOptWidth, PropValue(kDefaultSheetWidth));
    props.SetValue(kOptColumns, PropValue(kDefaultColumns));
    props.SetValue(kOptRows, PropValue(kDefaultRows));
}

bool CISPreviewCreatorDSVidImpl::Accepts(const CVQISPtr& item, const std::wstring& fileName)
{
    (void)fileName;
    // The driver found on the item decides, not the file name's extension.
    return item && ItemHasDriver(item, L"DrvDSVid");
}

HRESULT CISPreviewCreatorDSVidImpl::CreatePreviews(const CScanItemSourceI& source, CISPreviewDataVector& previews)
{
    previews.clear();
    std::wstring path;
    const HRESULT hr = source.GetFileDiskPath(path);
    // Returned as it is, without a media read error, because nothing has been read yet.
    if (FAILED(hr))
        return hr;
    if (VQScan::IsEmptyFile(path))
        return VQ_S_PREVIEW_NONE; // an empty file is no video: nothing to show and nothing wrong
    try {
        CRKDSVideoFileThumbnailsCreator sheetMaker;
        ThrowIfFailed(sheetMaker.Open(path));
        RKFreeImage::CFIBitmapPtr sheet;
        ThrowIfFailed(sheetMaker.CreateThumbnails(static_cast<int>(OptionInt(kOptColumns, kDefaultColumns)),
                                                  static_cast<int>(OptionInt(kOptRows, kDefaultRows)),
                                                  static_cast<int>(OptionInt(kOptWidth, kDefaultSheetWidth)), sheet));
        VQVerifyNotNull(sheet);
        // FreeImage's JPEG writer refuses 32-bit pictures, so another depth is converted first.
        if (sheet->GetBPP() != 24) {
            RKFreeImage::CFIBitmapPtr converted;
            if (!sheet->Conversion().ConvertTo24Bits(converted) || !converted)
                ThrowIfFailed(E_FAIL);
            sheet = std::move(converted);
        }
        auto out = std::make_shared<CVQFileMemImpl>(kMemFileGrowStep);
        ThrowIfFailed(RKFreeImage::SaveBitmap(out, sheet, RKFreeImage::kFormatJPEG));
        previews.push_back(std::make_shared<CISPreviewDataFileImpl>(kPreviewJpeg, std::move(out)));
        return S_OK;
    } catch (const CVQError& e) {
        VQScan::StoreMediaReadError(e);
        return e.GetCode();
    }
}

} // namespace VQISPreview
