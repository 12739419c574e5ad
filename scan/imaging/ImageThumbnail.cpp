/*
 * Turns picture content into a small block of 24-bit pixels with attributes, and turns such a
 * block into a JPEG. Making runs load, read attributes, fit, rescale, convert and copy rows,
 * stopping at the first failure. Saving needs only the pixels and their size, so it can run later
 * and without the original picture.
 */
#include "scan/imaging/ImageThumbnail.h"

#include "scan/imaging/RKFreeImage.h"
#include "scan/imaging/internal/LibraryCall.h"

#include "core/errors/VQError.h"
#include "core/files/CVQFileMemImpl.h"

#include <algorithm>

namespace VQISPreview {

namespace {

bool IsBoxSide(int side) { return side >= 1 && side <= kMaxThumbnailSide; }

// The unit a thumbnail's JPEG file grows by.
constexpr DWORD kJpegGrowStep = 1024;

} // namespace

HRESULT MakeImageThumbnailHere(const CVQFilePtr& content, int format, int boxWidth, int boxHeight,
                               SImageThumbnail& out)
{
    if (!IsBoxSide(boxWidth) || !IsBoxSide(boxHeight))
        return E_INVALIDARG;
    RKFreeImage::CFIBitmapPtr loaded;
    // The longer box side is the size hint; for a JPEG it lets the decoder load a reduced picture.
    HRESULT hr = RKFreeImage::LoadBitmapThumbnail(content, format, std::max(boxWidth, boxHeight), loaded);
    if (FAILED(hr) || !loaded || !loaded->IsValid())
        return FAILED(hr) ? hr : E_FAIL;
    SImageThumbnail thumbnail;
    // Read before rescaling, because the attributes describe the whole picture and the scaled
    // bitmap has the thumbnail's size.
    thumbnail.attributes = VQScan::ReadImageAttributes(*loaded);
    if (thumbnail.attributes.description.size() > kMaxThumbnailDescription)
        thumbnail.attributes.description.resize(kMaxThumbnailDescription);
    int width = 0;
    int height = 0;
    // Keeps the proportions and never enlarges: 400 x 600 into 128 x 96 takes height 96 and width
    // 96 / 1.5 = 64. Each side is at least 1.
    RKFreeImage::FitSizeToBox(static_cast<int>(loaded->GetWidth()), static_cast<int>(loaded->GetHeight()), boxWidth,
                              boxHeight, width, height);
    RKFreeImage::CFIBitmapPtr scaled;
    hr = loaded->Transform().Rescale(width, height, 0, scaled);
    if (FAILED(hr) || !scaled || !scaled->IsValid())
        return FAILED(hr) ? hr : E_FAIL;
    if (scaled->GetBPP() != 24) {
        // Opened before the conversion, which returns only a bool and leaves an allocation failure
        // in the thread's flag for this object to report.
        const RKFreeImage::CLibraryCall call;
        RKFreeImage::CFIBitmapPtr converted;
        if (!scaled->Conversion().ConvertTo24Bits(converted) || !converted || !converted->IsValid())
            return call.Failure();
        scaled = std::move(converted);
    }
    // The width and height stored below must describe the copied rows exactly, or
    // SaveImageThumbnail would refuse the pixels.
    if (scaled->GetWidth() != static_cast<UINT>(width) || scaled->GetHeight() != static_cast<UINT>(height))
        return E_FAIL;
    hr = RKFreeImage::GetBGR24Rows(*scaled, thumbnail.pixels);
    if (FAILED(hr))
        return hr;
    thumbnail.width = width;
    thumbnail.height = height;
    // out is assigned only here, so every failure above leaves it unchanged.
    out = std::move(thumbnail);
    return S_OK;
}

HRESULT SaveImageThumbnail(const SImageThumbnail& thumbnail, const CVQFilePtr& out)
{
    // The rows carry no padding, so 64 x 96 needs exactly 18432 bytes. The cast makes the whole
    // product std::size_t rather than int.
    if (thumbnail.width <= 0 || thumbnail.height <= 0 ||
        thumbnail.pixels.size() != static_cast<std::size_t>(thumbnail.width) * thumbnail.height * 3)
        return E_INVALIDARG;
    RKFreeImage::CFIBitmapPtr bitmap;
    const HRESULT hr =
        RKFreeImage::CreateFromBGR24(reinterpret_cast<const BYTE*>(thumbnail.pixels.data()), thumbnail.width,
                                     thumbnail.height, thumbnail.width * 3, bitmap);
    if (FAILED(hr))
        return hr;
    return RKFreeImage::SaveThumbnailJPEG(out, bitmap);
}

HRESULT MakeImageThumbnailJpeg(const SImageThumbnail& thumbnail, CVQFilePtr& out)
{
    // Written to a file of its own first; out is replaced only when the save succeeds.
    auto jpeg = std::make_shared<CVQFileMemImpl>(kJpegGrowStep);
    const HRESULT hr = SaveImageThumbnail(thumbnail, jpeg);
    if (SUCCEEDED(hr))
        out = std::move(jpeg);
    return hr;
}

} // namespace VQISPreview
