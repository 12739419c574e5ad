#include "scan/imaging/RKFreeImage.h"

#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"
#include "scan/imaging/internal/LibraryCall.h"
#include "scan/imaging/internal/RKFreeImageIO.h"

#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

namespace RKFreeImage {

namespace {

// Whether an allocation failed in the library call under way on this thread (CLibraryCall).
thread_local bool t_allocationFailed = false;

// The image libraries' own messages (FreeImage's, and libtiff's warnings and errors: 58
// lines for every TIFF that ImageMagick writes, "TIFFFieldWithTag: Internal error, unknown
// tag") go to the program's log at debug level, never to the standard error of the program
// or of an extractor (whose log writes nowhere). A picture that does not load still answers
// its failure.
void LogLibraryMessage(const char* module, const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    std::string line = module ? std::string(module) + ": " : std::string();
    line += text;
    if (SaysAllocationFailed(text))
        CLibraryCall::NoteAllocationFailed();
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_DEBUG, qbwin::Utf8ToWide(line));
}

void LogFreeImageMessage(FREE_IMAGE_FORMAT, const char* message)
{
    if (SaysAllocationFailed(message))
        CLibraryCall::NoteAllocationFailed();
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_DEBUG, L"FreeImage: " + qbwin::Utf8ToWide(message ? message : ""));
}

// Installed when the library is loaded, before any picture is read.
[[maybe_unused]] const bool g_libraryMessagesRouted = [] {
    TIFFSetWarningHandler(&LogLibraryMessage);
    TIFFSetErrorHandler(&LogLibraryMessage);
    FreeImage_SetOutputMessage(&LogFreeImageMessage);
    return true;
}();

// The bitmap of a load, or the failure: an exception inside the library's call is turned into
// a CVQError by the caller.
FIBITMAP* LoadFromFile(const CVQFilePtr& file, int flags)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(GetFileIO(), ToHandle(file.get()), 0);
    if (format == FIF_UNKNOWN)
        throw CVQError(E_FAIL, L"");
    return FreeImage_LoadFromHandle(format, GetFileIO(), ToHandle(file.get()), flags);
}

HRESULT Load(const wchar_t* name, const CVQFilePtr& file, int flags, CFIBitmapPtr& out)
{
    const CLibraryCall call;
    try {
        if (!file)
            throw CVQError(E_INVALIDARG, L"");
        FIBITMAP* bitmap = LoadFromFile(file, flags);
        if (bitmap == nullptr)
            return call.Failure();
        out = std::make_shared<CFIBitmap>(bitmap);
        return S_OK;
    } catch (const std::bad_alloc&) {
        CLibraryCall::NoteAllocationFailed();
    } catch (...) {
        CRKLog::Instance().LogGPF(name);
    }
    return call.Failure();
}

HRESULT Save(const wchar_t* name, const CVQFilePtr& file, const CFIBitmapPtr& bitmap, int format, int flags)
{
    try {
        if (!file || !bitmap || !bitmap->IsValid())
            return E_FAIL;
        return FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(format), bitmap->GetHandle(), GetFileIO(),
                                      ToHandle(file.get()), flags)
                   ? S_OK
                   : E_FAIL;
    } catch (...) {
        CRKLog::Instance().LogGPF(name);
    }
    return E_FAIL;
}

} // namespace

bool SaysAllocationFailed(const char* message)
{
    if (message == nullptr)
        return false;
    std::string text(message);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view words : {"allocation failed", "insufficient memory", "out of memory"})
        if (text.find(words) != std::string::npos)
            return true;
    return false;
}

CLibraryCall::CLibraryCall() : m_outer(t_allocationFailed) { t_allocationFailed = false; }

CLibraryCall::~CLibraryCall() { t_allocationFailed = t_allocationFailed || m_outer; }

void CLibraryCall::NoteAllocationFailed() { t_allocationFailed = true; }

HRESULT CLibraryCall::Failure() const { return t_allocationFailed ? E_OUTOFMEMORY : E_FAIL; }

int GetFormatFromFileName(const std::wstring& fileName)
{
    // The wide-name look-up of the library knows no formats off Windows; the UTF-8 one does.
    return FreeImage_GetFIFFromFilename(qbwin::WideToUtf8(fileName).c_str());
}

HRESULT LoadBitmapW(const CVQFilePtr& file, CFIBitmapPtr& out)
{
    return Load(L"RKFreeImage::LoadBitmapW", file, 0, out);
}

HRESULT LoadBitmapThumbnail(const CVQFilePtr& file, int format, int size, CFIBitmapPtr& out)
{
    if (format == kFormatUnknown)
        return E_FAIL;
    int flags = 0;
    if (format == kFormatJPEG)
        flags = std::clamp(size, 0, 0xFFFF) << 16; // the wanted size for reduced decoding
    else if (format == kFormatPNG)
        flags = PNG_IGNOREGAMMA;
    return Load(L"RKFreeImage::LoadBitmapThumbnail", file, flags, out);
}

HRESULT LoadBasicBitmapInfoHere(const CVQFilePtr& file, int format, SBasicBitmapInfo& info)
{
    try {
        if (format == kFormatUnknown || !file)
            return E_FAIL;
        return RKFreeImage_LoadBasicImageInfoFromHandle(static_cast<FREE_IMAGE_FORMAT>(format), GetFileIO(),
                                                        ToHandle(file.get()), &info);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        CRKLog::Instance().LogGPF(L"RKFreeImage::LoadBasicBitmapInfo");
    }
    return E_FAIL;
}

bool IsBasicBitmapInfoSupported(int format)
{
    return RKFreeImage_IsBasicBitmapInfoSupported(static_cast<FREE_IMAGE_FORMAT>(format));
}

bool DecodesSomeVariantsOnly(int format) { return format == kFormatBMP || format == kFormatXBM; }

HRESULT SaveBitmap(const CVQFilePtr& file, const CFIBitmapPtr& bitmap, int format, int flags)
{
    return Save(L"RKFreeImage::SaveBitmap", file, bitmap, format, flags);
}

HRESULT SaveThumbnailJPEG(const CVQFilePtr& file, const CFIBitmapPtr& bitmap)
{
    return Save(L"RKFreeImage::SaveThumbnailJPEG", file, bitmap, kFormatJPEG, kJpegQualityAverage);
}

HRESULT CreateFromBGR24(const BYTE* pixels, int width, int height, int pitch, CFIBitmapPtr& out)
{
    try {
        if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width * 3)
            return E_INVALIDARG;
        FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(pixels), width, height, pitch, 24,
                                                        FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK,
                                                        TRUE);
        if (bitmap == nullptr)
            return E_OUTOFMEMORY;
        out = std::make_shared<CFIBitmap>(bitmap);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        CRKLog::Instance().LogGPF(L"RKFreeImage::CreateFromBGR24");
    }
    return E_FAIL;
}

HRESULT GetBGR24Rows(const CFIBitmap& bitmap, std::string& pixels)
{
    if (!bitmap.IsValid() || bitmap.GetBPP() != 24 || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0)
        return E_INVALIDARG;
    const std::size_t row = static_cast<std::size_t>(bitmap.GetWidth()) * 3;
    const auto height = static_cast<std::size_t>(bitmap.GetHeight());
    std::string rows;
    rows.reserve(row * height);
    for (std::size_t y = height; y-- > 0;) // the library keeps the bottom row first
        rows.append(reinterpret_cast<const char*>(bitmap.GetBits() + y * bitmap.GetPitch()), row);
    pixels = std::move(rows);
    return S_OK;
}

void FitSizeToBox(int srcWidth, int srcHeight, int boxWidth, int boxHeight, int& width, int& height)
{
    if (srcWidth <= 0 || srcHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) {
        width = height = 1;
        return;
    }
    // Both ratios are stored in single precision; the sides are then computed from them in
    // double precision, so (50, 40) into 128 x 96 gives 49 x 40, as stored sizes always were.
    const float ratio = static_cast<float>(srcHeight) / static_cast<float>(srcWidth);
    const float boxRatio = static_cast<float>(boxHeight) / static_cast<float>(boxWidth);
    if (boxRatio < ratio) {
        height = std::min(boxHeight, srcHeight);
        width = static_cast<int>(static_cast<double>(height) / static_cast<double>(ratio));
    } else {
        width = std::min(boxWidth, srcWidth);
        height = static_cast<int>(static_cast<double>(ratio) * static_cast<double>(width));
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
}

} // namespace RKFreeImage
