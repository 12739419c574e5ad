#pragma once
// A picture's thumbnail as the scan stores it: decoded (at reduced size where the format
// allows), fitted into a box, in 24 bits, with the image attributes the whole picture gives its
// item. The pixels travel as plain bytes, so that an extractor process can do the decoding and
// the program only encodes the JPEG it stores.

#include "scan/imaging/ImageAttributes.h"

#include "core/files/CVQFileI.h"

#include <string>

namespace VQISPreview {

// The largest side of a thumbnail's box.
inline constexpr int kMaxThumbnailSide = 512;
// The longest description a thumbnail carries (characters; the rest is cut).
inline constexpr std::size_t kMaxThumbnailDescription = 256 * 1024;

struct SImageThumbnail {
    VQScan::SImageAttributes attributes;
    int width = 0;
    int height = 0;
    // Blue-green-red, top row first, rows of width * 3 bytes.
    std::string pixels;
    // The JPEG the scan stores, when it was made of these pixels already (by the worker that
    // read the picture ahead of the scan); null: MakeImageThumbnailJpeg makes it.
    CVQFilePtr jpeg;
};

// The thumbnail of the picture in content (whose format the file name gave) fitted into the
// box (each side 1 to kMaxThumbnailSide), always made in this process (the extractor's own
// work; the scan's steps ask through scan/sandbox/MediaReaders.h, which hands it to an
// extractor process when the scan's pool has one). A failure's cause is stored as the last
// error and, for the image library's own failures, in the application log.
HRESULT MakeImageThumbnailHere(const CVQFilePtr& content, int format, int boxWidth, int boxHeight,
                               SImageThumbnail& out);
// The thumbnail's pixels as the JPEG the scan stores, written to out.
HRESULT SaveImageThumbnail(const SImageThumbnail& thumbnail, const CVQFilePtr& out);
// The same JPEG in a memory file of its own.
HRESULT MakeImageThumbnailJpeg(const SImageThumbnail& thumbnail, CVQFilePtr& out);

} // namespace VQISPreview
