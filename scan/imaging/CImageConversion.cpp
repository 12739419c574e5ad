/*
 * Makes a 24-bit copy of a borrowed bitmap through FreeImage and hands it over in a shared
 * CFIBitmap. It opens no CLibraryCall of its own, so a caller that wants to tell lack of memory
 * from other failures must open one first.
 */
#include "scan/imaging/CImageConversion.h"

#include "core/log/CRKLog.h"
#include "scan/imaging/internal/LibraryCall.h"

#include <FreeImage.h>

#include <new>

namespace RKFreeImage {

bool CImageConversion::ConvertTo24Bits(CFIBitmapPtr& out) const
{
    try {
        FIBITMAP* made = m_bitmap ? FreeImage_ConvertTo24Bits(m_bitmap) : nullptr;
        if (made == nullptr)
            return false;
        out = std::make_shared<CFIBitmap>(made);
        return true;
    } catch (const std::bad_alloc&) {
        // The caller's CLibraryCall tells it.
        CLibraryCall::NoteAllocationFailed();
    } catch (...) {
        CRKLog::Instance().LogGPF(L"RKFreeImage::CImageConversion::ConvertTo24Bits");
    }
    return false;
}

} // namespace RKFreeImage
