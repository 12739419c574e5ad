#include "scan/drivers/media/CISPDImgImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "scan/base/ScanServiceFrame.h"
#include "scan/drivers/media/ImagePreviewPass.h"
#include "scan/imaging/RKFreeImage.h"

#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include <vector>

namespace VQScan {

namespace {

const SProvAttrTableEntry kImageAttrs[] = {{L"ImgX", 0}, {L"ImgY", 0}, {L"ImgBPP", 0}};

const wchar_t* const kImageExtensions[] = {
    L".bmp", L".cut", L".dds",  L".g3",  L".gif",  L".hdr",   L".ico", L".iff", L".lbm", L".jng",  L".jpg", L".jif",
    L".jpeg", L".jpe", L".koa", L".mng", L".pbm",  L".pcd",   L".pcx", L".pgm", L".png", L".ppm",  L".psd", L".ras",
    L".sgi", L".tga", L".targa", L".tif", L".tiff", L".wap", L".wbmp", L".wbm", L".xbm", L".xmp", nullptr};

constexpr const wchar_t* kOriginalWidth = L"OriginalJPEGWidth";
constexpr const wchar_t* kOriginalHeight = L"OriginalJPEGHeight";

// The decimal value of a size comment; 0 when it is missing or no size a Word can hold.
WORD SizeComment(const std::vector<RKFreeImage::SFIComment>& comments, const wchar_t* key)
{
    std::wstring text;
    if (!RKFreeImage::FindComment(comments, key, text) || text.empty() || text.size() > 5)
        return 0;
    unsigned long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        value = value * 10 + static_cast<unsigned long>(c - L'0');
    }
    return value <= 0xFFFF ? static_cast<WORD>(value) : 0;
}

WORD ToWord(UINT value) { return static_cast<WORD>(value <= 0xFFFF ? value : 0); }

} // namespace

CISPDImgImpl::CISPDImgImpl() : CISPDMediaBaseImpl(kName, kISPDCodeImage, kImageAttrs, kImageExtensions, 10436, 10437) {}

HRESULT CISPDImgImpl::Scan(const SScanQueueElement& element, const SScanParams& params)
{
    return RunScanServiceStep(params.LogIfOn(), L"CISPDImgImpl::Scan", [&] {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(GetScanElementIS(element));
        VQVerifyNotNull(item);
        if (PreviewsWriteImageAttributes(params, item))
            return S_OK;
        const int format = RKFreeImage::GetFormatFromFileName(GetISStringAttr(item, L"SDARPart"));
        if (!RKFreeImage::IsBasicBitmapInfoSupported(format))
            return S_OK;
        VQAcc::CAccessorPtr accessor;
        CVQFilePtr file;
        ThrowIfFailed(OpenScanItemFile(element, accessor, file));
        CVQFilePtr content;
        ThrowIfFailed(Extractor::FileForDecoding(file, content));
        RKFreeImage::SBasicBitmapInfo info;
        const HRESULT hr = RKFreeImage::LoadBasicBitmapInfo(content, format, info);
        if (FAILED(hr))
            throw CVQError(hr, L"The picture's header cannot be read.");
        PutISWordAttr(*item, L"ImgX", info.width);
        PutISWordAttr(*item, L"ImgY", info.height);
        PutISWordAttr(*item, L"ImgBPP", info.bpp);
        return S_OK;
    });
}

void CISPDImgImpl::WriteImageAttributes(CVQISImpl& item, const RKFreeImage::CFIBitmap& bitmap)
{
    WriteImageAttributes(item, ReadImageAttributes(bitmap));
}

SImageAttributes CISPDImgImpl::ReadImageAttributes(const RKFreeImage::CFIBitmap& bitmap)
{
    std::vector<RKFreeImage::SFIComment> comments;
    const bool hasComments = bitmap.GetMTIComments(comments);
    SImageAttributes attributes;
    attributes.width = hasComments ? SizeComment(comments, kOriginalWidth) : 0;
    attributes.height = hasComments ? SizeComment(comments, kOriginalHeight) : 0;
    if (attributes.width == 0)
        attributes.width = ToWord(bitmap.GetWidth());
    if (attributes.height == 0)
        attributes.height = ToWord(bitmap.GetHeight());
    attributes.bpp = ToWord(bitmap.GetBPP());
    // The size comments are the image library's own notes, not the picture's description.
    for (const RKFreeImage::SFIComment& comment : comments) {
        if (comment.key == kOriginalWidth || comment.key == kOriginalHeight)
            continue;
        attributes.hasDescription = true;
        attributes.description = comment.value;
        break;
    }
    return attributes;
}

void CISPDImgImpl::WriteImageAttributes(CVQISImpl& item, const SImageAttributes& attributes)
{
    PutISWordAttr(item, L"ImgX", attributes.width);
    PutISWordAttr(item, L"ImgY", attributes.height);
    PutISWordAttr(item, L"ImgBPP", attributes.bpp);
    if (attributes.hasDescription)
        PutISStringAttr(item, L"SDADesc", attributes.description);
}

} // namespace VQScan
