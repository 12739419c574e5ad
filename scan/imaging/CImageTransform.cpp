#include "scan/imaging/CImageTransform.h"

#include "core/log/CRKLog.h"

#include <FreeImage.h>

namespace RKFreeImage {

HRESULT CImageTransform::Rescale(int width, int height, int filter, CFIBitmapPtr& out) const
{
    try {
        FIBITMAP* made = m_bitmap ? FreeImage_Rescale(m_bitmap, width, height, static_cast<FREE_IMAGE_FILTER>(filter))
                                  : nullptr;
        out = std::make_shared<CFIBitmap>(made);
        return made ? S_OK : E_FAIL;
    } catch (...) {
        CRKLog::Instance().LogGPF(L"RKFreeImage::CImageTransform::Rescale");
    }
    return E_FAIL;
}

HRESULT CImageTransform::MakeThumbnail(int maxSide, CFIBitmapPtr& out) const
{
    try {
        FIBITMAP* made = m_bitmap ? FreeImage_MakeThumbnail(m_bitmap, maxSide, TRUE) : nullptr;
        out = std::make_shared<CFIBitmap>(made);
        return made ? S_OK : E_FAIL;
    } catch (...) {
        CRKLog::Instance().LogGPF(L"RKFreeImage::CImageTransform::MakeThumbnail");
    }
    return E_FAIL;
}

} // namespace RKFreeImage
