#pragma once
// The library's handle-based input and output over CVQFileI, and the header-only size reader
// that the wrapper offers beside the library. Private to the scanning library.

#include <FreeImage.h>

#include "core/files/CVQFileI.h"
#include "scan/imaging/RKFreeImage.h"

namespace RKFreeImage {

// The one callback record; the handle is the address of a CVQFileI.
FreeImageIO* GetFileIO();
inline fi_handle ToHandle(CVQFileI* file) { return static_cast<fi_handle>(file); }

} // namespace RKFreeImage

// Whether the header reader below handles the format.
bool RKFreeImage_IsBasicBitmapInfoSupported(FREE_IMAGE_FORMAT format);
// Fills info with width, height and bits per pixel read from the header at the handle's
// position, without decoding pixels. Answers an HRESULT: S_OK, or E_FAIL for a format it does
// not read, a damaged or truncated header, or a side longer than 65535.
HRESULT RKFreeImage_LoadBasicImageInfoFromHandle(FREE_IMAGE_FORMAT format, FreeImageIO* io, fi_handle handle,
                                                 RKFreeImage::SBasicBitmapInfo* info);
