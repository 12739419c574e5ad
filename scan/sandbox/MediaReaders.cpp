/*
 * Routes each read of media content either to the decoder in this process or to an extractor
 * process, as the pool from GetExtractorPool says. Before going outside, the picture functions
 * refuse unknown formats, and the thumbnail ones also box sides out of range, so such calls cost
 * no request. In this process the arguments go to the decoder unchecked.
 */
#include "scan/sandbox/MediaReaders.h"

#include "scan/sandbox/CExtractorPool.h"
#include "scan/sandbox/ExtractorRequests.h"

#include <memory>

namespace VQScan::Extractor {

namespace {

bool IsBoxSide(int side) { return side >= 1 && side <= VQISPreview::kMaxThumbnailSide; }

} // namespace

bool ReadAudioTags(CMp3Driver& reader, const std::wstring& path, SMp3Info& info)
{
    // The shared pointer is held for the whole call, so the pool outlives the request made through
    // it. The passed reader is used only when decoding happens in this process.
    const std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
    if (!pool->DecodesInProcess())
        return ReadAudioTagsOutside(*pool, path, info);
    return reader.Process(path, info);
}

HRESULT ReadImageInfo(const CVQFilePtr& file, int format, RKFreeImage::SBasicBitmapInfo& info)
{
    const std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
    if (pool->DecodesInProcess())
        return RKFreeImage::LoadBasicBitmapInfoHere(file, format, info);
    if (format == RKFreeImage::kFormatUnknown)
        return E_FAIL;
    return ReadImageInfoOutside(*pool, file, format, info);
}

HRESULT MakeImageThumbnail(const CVQFilePtr& content, int format, int boxWidth, int boxHeight,
                           VQISPreview::SImageThumbnail& out)
{
    const std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
    if (pool->DecodesInProcess())
        return VQISPreview::MakeImageThumbnailHere(content, format, boxWidth, boxHeight, out);
    if (format == RKFreeImage::kFormatUnknown || !IsBoxSide(boxWidth) || !IsBoxSide(boxHeight))
        return E_FAIL;
    return MakeImageThumbnailOutside(*pool, content, format, boxWidth, boxHeight, out);
}

// When this answers false, hr and out are left as they were if the refusal came from the checks
// here.
bool TakeImageThumbnail(int format, int boxWidth, int boxHeight, VQISPreview::SImageThumbnail& out, HRESULT& hr)
{
    const std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
    if (pool->DecodesInProcess() || format == RKFreeImage::kFormatUnknown || !IsBoxSide(boxWidth) ||
        !IsBoxSide(boxHeight))
        return false;
    return TakeImageThumbnailOutside(*pool, format, boxWidth, boxHeight, out, hr);
}

} // namespace VQScan::Extractor
