#pragma once
// The image library as the rest of the program uses it: images loaded from and saved to the
// program's own file objects, thumbnails, the header-only size reading, and fitting a size
// into a box. Every function catches what goes wrong inside it, logs it in the application
// log and answers a failure, so a damaged image never ends a scan.
//
// The library's decoders run in the calling process: a decoder that crashes on a hostile file
// takes the process with it (nothing here turns such a crash into an error code). The scan
// reaches them through an extractor process (header sizes and thumbnails through
// scan/sandbox/MediaReaders.h); what calls them directly runs them in the program.

#include "core/files/CVQFileI.h"
#include "scan/imaging/CFIBitmap.h"
#include "scan/imaging/CImageConversion.h"
#include "scan/imaging/CImageTransform.h"

#include <string>

namespace RKFreeImage {

// The library's format numbers that callers name.
enum : int {
    kFormatUnknown = -1,
    kFormatBMP = 0,
    kFormatJPEG = 2,
    kFormatPNG = 13,
    kFormatXBM = 22,
    kFormatGIF = 25,
};

// Thumbnail JPEG flag: average quality (25).
constexpr int kJpegQualityAverage = 0x400;

struct SBasicBitmapInfo {
    WORD width = 0;
    WORD height = 0;
    WORD bpp = 0;
};

// The format that the file name's extension names (case ignored); kFormatUnknown when none.
int GetFormatFromFileName(const std::wstring& fileName);

// Decodes the whole image; the format comes from the content.
HRESULT LoadBitmapW(const CVQFilePtr& file, CFIBitmapPtr& out);
// Decodes with reduced-size decoding where the format allows it (JPEG: size is the wanted
// larger side; PNG: gamma ignored).
HRESULT LoadBitmapThumbnail(const CVQFilePtr& file, int format, int size, CFIBitmapPtr& out);
// Width, height and depth from the header alone; a failure for formats without that reading.
// Always read in this process (the extractor's own work; the scan's steps ask through
// scan/sandbox/MediaReaders.h, which hands it to an extractor process when the scan's pool has
// one).
HRESULT LoadBasicBitmapInfoHere(const CVQFilePtr& file, int format, SBasicBitmapInfo& info);
bool IsBasicBitmapInfoSupported(int format);
// Whether the library reads only some of the valid pictures of that format (BMP with a
// version 5 header, X bitmaps with "const" bits), so that a picture it cannot load is not
// damaged for that alone: the header reader still gives its size and depth.
bool DecodesSomeVariantsOnly(int format);

HRESULT SaveBitmap(const CVQFilePtr& file, const CFIBitmapPtr& bitmap, int format, int flags = 0);
// JPEG at average quality (flag 0x400).
HRESULT SaveThumbnailJPEG(const CVQFilePtr& file, const CFIBitmapPtr& bitmap);

// A 24-bit bitmap from pixel rows in blue-green-red order, top row first; pitch is the byte
// distance between two rows.
HRESULT CreateFromBGR24(const BYTE* pixels, int width, int height, int pitch, CFIBitmapPtr& out);
// The other way: the rows of a 24-bit bitmap in blue-green-red order, top row first, width * 3
// bytes each. E_INVALIDARG for an empty bitmap or one of another depth.
HRESULT GetBGR24Rows(const CFIBitmap& bitmap, std::string& pixels);

// The largest size of the source's proportions that fits the box, never larger than the
// source, never 0 on either side. The ratio is held in single precision, as stored sizes
// were always computed.
void FitSizeToBox(int srcWidth, int srcHeight, int boxWidth, int boxHeight, int& width, int& height);

} // namespace RKFreeImage
