#include "scan/previews/CISPreviewCreatorGenImageImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/drivers/media/CISPDImgImpl.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/imaging/ImageThumbnail.h"
#include "scan/sandbox/CExtractorPool.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "scan/sandbox/MediaReaders.h"

#include "catalog/previews/CCatModuleI.h"

#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/errors/VQError.h"

#include <algorithm>

namespace VQISPreview {

namespace {

constexpr LONG kDefaultThumbWidth = 128;
constexpr LONG kDefaultThumbHeight = 96;
// A side of 32 or less becomes 32, one over 512 becomes 512.
int ClampSide(LONG side)
{
    return static_cast<int>(side <= CISPreviewCreatorGenImageImpl::kMinSide ? CISPreviewCreatorGenImageImpl::kMinSide
                                                                            : std::min(side, CISPreviewCreatorGenImageImpl::kMaxSide));
}

bool IsReaderStopOrCancel(HRESULT code)
{
    return code == VQScan::Extractor::VQ_E_EXTRACTOR_STOPPED || code == VQScan::Extractor::VQ_E_EXTRACTOR_REPLY ||
           code == E_ABORT;
}

} // namespace

void CISPreviewCreatorGenImageImpl::FillDefaultOptions(CVQPropSetI& props)
{
    props.SetValue(kOptWidth, PropValue(kDefaultThumbWidth));
    props.SetValue(kOptHeight, PropValue(kDefaultThumbHeight));
}

bool CISPreviewCreatorGenImageImpl::Accepts(const CVQISPtr& item, const std::wstring& fileName)
{
    (void)fileName;
    return item && ItemHasDriver(item, L"DrvImg");
}

void CISPreviewCreatorGenImageImpl::GetBoxSize(int& width, int& height)
{
    width = ClampSide(OptionInt(kOptWidth, kDefaultThumbWidth));
    height = ClampSide(OptionInt(kOptHeight, kDefaultThumbHeight));
}

HRESULT CISPreviewCreatorGenImageImpl::CreatePreviews(const CScanItemSourceI& source, CISPreviewDataVector& previews)
{
    previews.clear();
    try {
        const CVQISPtr item = source.GetItem();
        VQVerifyNotNull(item);
        const int format = RKFreeImage::GetFormatFromFileName(GetISPathPart(item));
        if (format == RKFreeImage::kFormatUnknown)
            return E_FAIL;
        int boxWidth = 0;
        int boxHeight = 0;
        GetBoxSize(boxWidth, boxHeight);
        const auto target = std::dynamic_pointer_cast<CVQISImpl>(item);
        VQVerifyNotNull(target);
        // A thumbnail the scan's read-ahead made needs no file of its own; only a failure
        // reads the picture's header from it.
        SImageThumbnail thumbnail;
        HRESULT made = E_FAIL;
        const bool taken = VQScan::Extractor::TakeImageThumbnail(format, boxWidth, boxHeight, thumbnail, made);
        const CVQError takenFailure = taken && FAILED(made) ? CVQErrorGlobal::Snapshot() : CVQError();
        CVQFilePtr file;
        std::shared_ptr<void> holder;
        CVQFilePtr content;
        if (!taken || FAILED(made)) {
            ThrowIfFailed(source.OpenFile(file, holder));
            // An empty file is no picture: nothing to show and nothing wrong.
            LONGLONG size = 0;
            if (SUCCEEDED(file->GetSize(size)) && size == 0)
                return VQ_S_PREVIEW_NONE;
            ThrowIfFailed(VQScan::Extractor::FileForDecoding(file, content));
            if (taken)
                CVQErrorGlobal::Store(takenFailure);
            else
                made = VQScan::Extractor::MakeImageThumbnail(content, format, boxWidth, boxHeight, thumbnail);
        }
        if (FAILED(made)) {
            // A picture the image library cannot load (a BMP with a version 5 header) still
            // has the size and depth its header gives, which the driver left to this pass.
            const CVQError failure = CVQErrorGlobal::Snapshot();
            const HRESULT header = VQScan::CISPDImgImpl::WriteHeaderAttributes(*target, content, format);
            // Such a picture is whole, only of a kind the library does not read: it goes
            // without a preview. Any other picture the library refuses is damaged.
            if (SUCCEEDED(header) && !IsReaderStopOrCancel(made) && RKFreeImage::DecodesSomeVariantsOnly(format))
                return VQ_S_PREVIEW_NONE;
            CVQErrorGlobal::Store(failure);
            ThrowIfFailed(made);
        }
        VQScan::CISPDImgImpl::WriteImageAttributes(*target, thumbnail.attributes);
        CVQFilePtr out = std::move(thumbnail.jpeg);
        if (!out)
            ThrowIfFailed(MakeImageThumbnailJpeg(thumbnail, out));
        previews.push_back(std::make_shared<CISPreviewDataFileImpl>(kPreviewJpeg, std::move(out)));
        return S_OK;
    } catch (const CVQError& e) {
        // A reader that stopped on the file, or a cancel, is the scan's to tell.
        if (IsReaderStopOrCancel(e.GetCode()))
            return CVQErrorGlobal::Store(e);
        // Any other failure in the reader's own words.
        return CVQErrorGlobal::Store(CVQError(E_FAIL, e.GetDescription()));
    }
}

} // namespace VQISPreview
