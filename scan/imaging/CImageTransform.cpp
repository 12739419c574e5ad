/*
 * Makes resized copies of a borrowed bitmap through FreeImage. Both methods open a CLibraryCall,
 * run the library, wrap whatever came back and turn a null result into the failure code which that
 * call object reports.
 */
#include "scan/imaging/CImageTransform.h"

#include "core/log/CRKLog.h"
#include "scan/imaging/internal/LibraryCall.h"

#include <FreeImage.h>

#include <new>

namespace RKFreeImage {

HRESULT CImageTransform::Rescale(int width, int height, int filter, CFIBitmapPtr& out) const
{
    // Must come before the library call: its constructor clears the thread's allocation flag, so
    // Failure gives E_OUTOFMEMORY only for a failure noted since then, and E_FAIL otherwise.
    const CLibraryCall call;
    try {
        FIBITMAP* made = m_bitmap ? FreeImage_Rescale(m_bitmap, width, height, static_cast<FREE_IMAGE_FILTER>(filter))
                                  : nullptr;
        // Replaces out even when made is null, so a bitmap from an earlier step cannot be mistaken
        // for this result.
        out = std::make_shared<CFIBitmap>(made);
        return made ? S_OK : call.Failure();
    } catch (const std::bad_alloc&) {
        CLibraryCall::NoteAllocationFailed();
    } catch (...) {
        CRKLog::Instance().LogGPF(L"RKFreeImage::CImageTransform::Rescale");
    }
    return call.Failure();
}

HRESULT CImageTransform::MakeThumbnail(int maxSide, CFIBitmapPtr& out) const
{
    const CLibraryCall call;
    try {
        // TRUE lets the library convert high-depth images to a standard bitmap; a picture already
        // within maxSide is not enlarged.
        FIBITMAP* made = m_bitmap ? FreeImage_MakeThumbnail(m_bitmap, maxSide, TRUE) : nullptr;
        out = std::make_shared<CFIBitmap>(made);
        return made ? S_OK : call.Failure();
    } catch (const std::bad_alloc&) {
        CLibraryCall::NoteAllocationFailed();
    } catch (...) {
        CRKLog::Instance().LogGPF(L"RKFreeImage::CImageTransform::MakeThumbnail");
    }
    return call.Failure();
}

} // namespace RKFreeImage
