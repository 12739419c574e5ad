/*
 * Records a picture's width, height and colour depth. The scan step first gives way to the preview
 * pass, then drops formats without a readable header, and only then opens the file and hands its
 * content to WriteHeaderAttributes. The two WriteImageAttributes overloads serve code that has
 * already loaded the picture or read its attributes.
 */
#include "scan/drivers/media/CISPDImgImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "scan/sandbox/MediaReaders.h"
#include "scan/base/ScanServiceFrame.h"
#include "scan/drivers/media/ImagePreviewPass.h"
#include "scan/imaging/RKFreeImage.h"

#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

namespace VQScan {

namespace {

const SProvAttrTableEntry kImageAttrs[] = {{L"ImgX", 0}, {L"ImgY", 0}, {L"ImgBPP", 0}};

// The closing nullptr ends the list for the extension test and must stay last.
const wchar_t* const kImageExtensions[] = {
    L".bmp", L".cut", L".dds",  L".g3",  L".gif",  L".hdr",   L".ico", L".iff", L".lbm", L".jng",  L".jpg", L".jif",
    L".jpeg", L".jpe", L".koa", L".mng", L".pbm",  L".pcd",   L".pcx", L".pgm", L".png", L".ppm",  L".psd", L".ras",
    L".sgi", L".tga", L".targa", L".tif", L".tiff", L".wap", L".wbmp", L".wbm", L".xbm", L".xmp", nullptr};

} // namespace

CISPDImgImpl::CISPDImgImpl() : CISPDMediaBaseImpl(kName, kISPDCodeImage, kImageAttrs, kImageExtensions, 10436, 10437) {}

HRESULT CISPDImgImpl::Scan(const SScanQueueElement& element, const SScanParams& params)
{
    return RunScanServiceStep(params.LogIfOn(), L"CISPDImgImpl::Scan", [&] {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(GetScanElementIS(element));
        VQVerifyNotNull(item);
        if (PreviewsWriteImageAttributes(params, item))
            return S_OK;
        // The format comes from the item's stored name, not from the content, so unsupported
        // pictures are passed over without being opened.
        const int format = RKFreeImage::GetFormatFromFileName(GetISStringAttr(item, L"SDARPart"));
        if (!RKFreeImage::IsBasicBitmapInfoSupported(format))
            return S_OK;
        // Declared before the file and its content, so that it is released after both of them.
        VQAcc::CAccessorPtr accessor;
        CVQFilePtr file;
        ThrowIfFailed(OpenScanItemFile(element, accessor, file));
        LONGLONG size = 0;
        // A size that cannot be told does not count as empty; the read then goes on and reports
        // its own failure.
        if (SUCCEEDED(file->GetSize(size)) && size == 0)
            return S_OK; // an empty file is no picture
        CVQFilePtr content;
        ThrowIfFailed(Extractor::FileForDecoding(file, content));
        const HRESULT hr = WriteHeaderAttributes(*item, content, format);
        // Thrown rather than returned, so that the failure carries a text along with the reader's
        // code.
        if (FAILED(hr))
            throw CVQError(hr, L"The picture's header cannot be read.");
        return S_OK;
    });
}

HRESULT CISPDImgImpl::WriteHeaderAttributes(CVQISImpl& item, const CVQFilePtr& content, int format)
{
    // Here an unsupported format is a failure, while Scan treats it as success with nothing to
    // write; direct callers must expect E_FAIL.
    if (!RKFreeImage::IsBasicBitmapInfoSupported(format))
        return E_FAIL;
    // The content may have been read before, and the header lies at its start.
    HRESULT hr = content->Seek(0, FILE_BEGIN);
    if (FAILED(hr))
        return hr;
    RKFreeImage::SBasicBitmapInfo info;
    hr = Extractor::ReadImageInfo(content, format, info);
    if (FAILED(hr))
        return hr;
    PutISWordAttr(item, L"ImgX", info.width);
    PutISWordAttr(item, L"ImgY", info.height);
    PutISWordAttr(item, L"ImgBPP", info.bpp);
    return S_OK;
}

void CISPDImgImpl::WriteImageAttributes(CVQISImpl& item, const RKFreeImage::CFIBitmap& bitmap)
{
    WriteImageAttributes(item, ReadImageAttributes(bitmap));
}

void CISPDImgImpl::WriteImageAttributes(CVQISImpl& item, const SImageAttributes& attributes)
{
    PutISWordAttr(item, L"ImgX", attributes.width);
    PutISWordAttr(item, L"ImgY", attributes.height);
    PutISWordAttr(item, L"ImgBPP", attributes.bpp);
    // Without a description the item's present "SDADesc" is left alone rather than overwritten
    // with an empty text.
    if (attributes.hasDescription)
        PutISStringAttr(item, L"SDADesc", attributes.description);
}

} // namespace VQScan
