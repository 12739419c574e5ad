/*
 * Exercises the image layer over FreeImage: sizing, format detection, loading, saving, header
 * parsing, file callbacks, and what becomes of the libraries' messages. Pictures are generated by
 * MakeImage, encoded into memory files and handed back to the code under test, so no sample images
 * are needed. Tests that look at the log open the process-wide CRKLog in their own temporary
 * directory and close it before reading the file.
 */
#include "scan/imaging/RKFreeImage.h"
#include "scan/imaging/internal/LibraryCall.h"
#include "scan/imaging/internal/RKFreeImageIO.h"

#include "core/files/CVQFileMemImpl.h"
#include "core/log/CRKLog.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/core/LogFileEntries.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <unistd.h>

using namespace RKFreeImage;

namespace {

// A test image with a gradient, so that encoders have something to compress.
FIBITMAP* MakeImage(int width, int height, int bpp = 24)
{
    FIBITMAP* dib = FreeImage_Allocate(width, height, bpp);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            RGBQUAD c{static_cast<BYTE>(x * 255 / width), static_cast<BYTE>(y * 255 / height), 80, 0};
            if (bpp == 8) {
                // An 8-bit pixel is a palette index, one byte, and the blue value serves as it.
                // The grey ramp set below maps index i to grey i, so the picture is a horizontal
                // gradient.
                FreeImage_SetPixelIndex(dib, x, y, &c.rgbBlue);
            } else {
                FreeImage_SetPixelColor(dib, x, y, &c);
            }
        }
    }
    if (bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(dib);
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    return dib;
}

// The file is rewound after saving, so that a loader can start on it at once. ToHandle passes a
// bare pointer; the shared pointer here keeps the file alive during the call.
std::shared_ptr<CVQFileMemImpl> Encode(FIBITMAP* dib, FREE_IMAGE_FORMAT format, int flags = 0)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    EXPECT_TRUE(FreeImage_SaveToHandle(format, dib, GetFileIO(), ToHandle(file.get()), flags));
    file->Seek(0, FILE_BEGIN);
    return file;
}

std::shared_ptr<CVQFileMemImpl> MemFileOf(const BYTE* data, DWORD size)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    file->Write(data, size);
    file->Seek(0, FILE_BEGIN);
    return file;
}

LONGLONG SizeOf(CVQFileI& file)
{
    LONGLONG size = 0;
    file.GetSize(size);
    return size;
}

// A file that claims to stand past 2 GiB.
class CFarFile : public CVQFileMemImpl {
public:
    HRESULT GetPosition(LONGLONG& position) override
    {
        // 0x90000000 is 2,415,919,104, above the signed 32-bit limit of 2,147,483,647.
        position = 0x90000000LL;
        return S_OK;
    }
    HRESULT Seek(LONGLONG offset, DWORD origin) override
    {
        // Counted so that a test can tell a seek refused beforehand from one that reached the
        // file.
        ++seeks;
        return CVQFileMemImpl::Seek(offset, origin);
    }
    int seeks = 0;
};

} // namespace

TEST(RKFreeImage, FitSizeToBox)
{
    struct Case {
        int sw, sh, bw, bh, w, h;
    };
    // The side that does not decide is worked out from the height-to-width ratio and truncated.
    // For 480 x 640 the ratio in single precision is 1.33333337, and 96 divided by it falls just
    // short of 72, giving 71. Rounding that quotient to single precision as well would give 72 and
    // break the case.
    const Case cases[] = {
        {1000, 500, 128, 96, 128, 64}, // the box is relatively narrower: width decides
        {300, 600, 128, 96, 48, 96},
        {50, 40, 128, 96, 49, 40},     // ratio 0.8 in single precision: 40 / 0.80000001 truncates to 49
        {480, 640, 128, 96, 71, 96},
        {4000, 1, 128, 96, 128, 1},    // 0.032 raised to 1
        {20, 10, 128, 96, 20, 10},     // never larger than the source
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        FitSizeToBox(c.sw, c.sh, c.bw, c.bh, w, h);
        EXPECT_EQ(w, c.w) << c.sw << "x" << c.sh;
        EXPECT_EQ(h, c.h) << c.sw << "x" << c.sh;
    }
}

TEST(RKFreeImage, FormatFromFileNameIgnoresCase)
{
    // None of these files exists, so the answer has to come from the extension. The third name has
    // letters outside ASCII before its extension.
    EXPECT_EQ(GetFormatFromFileName(L"A.PNG"), kFormatPNG);
    EXPECT_EQ(GetFormatFromFileName(L"photo.JpEg"), kFormatJPEG);
    EXPECT_EQ(GetFormatFromFileName(L"\u0444\u043e\u0442\u043e.gif"), kFormatGIF);
    EXPECT_EQ(GetFormatFromFileName(L"notes.txt"), kFormatUnknown);
}

TEST(RKFreeImage, ThumbnailJpegIsSavedAtAverageQualityAndLoadsBack)
{
    FIBITMAP* dib = MakeImage(320, 200);
    auto bitmap = std::make_shared<CFIBitmap>(dib);
    auto thumb = std::make_shared<CVQFileMemImpl>();
    ASSERT_EQ(SaveThumbnailJPEG(thumb, bitmap), S_OK);
    // The same pixels at the usual quality give a size to compare with. The raw dib can still be
    // used here because bitmap, which wraps it, is in scope.
    const auto normal = Encode(dib, FIF_JPEG, JPEG_QUALITYGOOD);
    EXPECT_LT(SizeOf(*thumb), SizeOf(*normal)); // quality 25 against 75

    // Saving leaves the position at the end of the data, so the file is rewound before it is
    // loaded.
    thumb->Seek(0, FILE_BEGIN);
    CFIBitmapPtr loaded;
    ASSERT_EQ(LoadBitmapW(thumb, loaded), S_OK);
    // Saving a thumbnail compresses the bitmap at the size it has; scaling it down is up to the
    // caller.
    EXPECT_EQ(loaded->GetWidth(), 320u);
    EXPECT_EQ(loaded->GetHeight(), 200u);
    EXPECT_EQ(loaded->GetBPP(), 24u);
}

TEST(RKFreeImage, ReducedJpegDecodingKeepsOriginalSizeAndCommentsInOrder)
{
    FIBITMAP* dib = MakeImage(3000, 2000);
    // The escapes are UTF-8 bytes, C3 A9 being an e with acute accent. The comment read back must
    // be decoded to wide characters, not widened byte by byte.
    ASSERT_TRUE(FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, dib, "Comment", "Holiday \xC3\xA9t\xC3\xA9"));
    const auto file = Encode(dib, FIF_JPEG);
    FreeImage_Unload(dib);

    CFIBitmapPtr thumb;
    ASSERT_EQ(LoadBitmapThumbnail(file, kFormatJPEG, 128, thumb), S_OK);
    // The exact width is left open, as the decoder picks among the reduced scales it has.
    EXPECT_LT(thumb->GetWidth(), 3000u); // decoded at a reduced scale
    std::vector<SFIComment> comments;
    ASSERT_TRUE(thumb->GetMTIComments(comments));
    ASSERT_FALSE(comments.empty());
    // The picture's own comment must come ahead of the original-size entries, which are looked up
    // by key.
    EXPECT_EQ(comments.front().value, L"Holiday \u00e9t\u00e9");
    std::wstring text;
    ASSERT_TRUE(FindComment(comments, L"OriginalJPEGWidth", text));
    EXPECT_EQ(text, L"3000");
    ASSERT_TRUE(FindComment(comments, L"OriginalJPEGHeight", text));
    EXPECT_EQ(text, L"2000");
    EXPECT_FALSE(FindComment(comments, L"originaljpegwidth", text)); // keys are case-sensitive

    // Starts with one element so that a call that clears the list before returning false would be
    // noticed.
    std::vector<SFIComment> none{SFIComment{}};
    EXPECT_FALSE(std::make_shared<CFIBitmap>(MakeImage(4, 4))->GetMTIComments(none));
    EXPECT_EQ(none.size(), 1u); // left untouched
}

TEST(RKFreeImage, UndecodableFileFailsWithOneLogLine)
{
    ScopedTempDir dir;
    CRKLog::Instance().Open(L"app.log", dir.WPath());
    const BYTE junk[] = "this is not an image at all, just words";
    CFIBitmapPtr out;
    EXPECT_EQ(LoadBitmapW(MemFileOf(junk, sizeof junk), out), E_FAIL);
    EXPECT_FALSE(out);
    // Closed before the file is read back, so that no entry is still held by the logger and the
    // directory can go away afterwards.
    CRKLog::Instance().Close();

    const std::vector<std::string> lines = qbtest::ReadLogEntries(dir.Path() / "app.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("GPF or unknown exception. Function: RKFreeImage::LoadBitmapW. "), std::string::npos);
}

TEST(RKFreeImage, BasicInfoFromHeaders)
{
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT format;
        int bpp;
        int expectedBpp;
        DWORD header; // bytes up to the end of the size fields (JPEG: at least)
    };
    // The header lengths add up from the formats: PNG has 8 signature bytes, 8 of chunk length and
    // type and 13 of IHDR, 29 in all; BMP has 14 of file header and 16 up to the bit count, 30;
    // GIF has 6 of signature and 7 of screen descriptor, 13.
    const Case cases[] = {
        {"png rgb", FIF_PNG, 24, 24, 29}, {"png rgba", FIF_PNG, 32, 32, 29}, {"png grey", FIF_PNG, 8, 8, 29},
        {"jpeg", FIF_JPEG, 24, 24, 40},   {"jpeg grey", FIF_JPEG, 8, 8, 40}, {"bmp", FIF_BMP, 24, 24, 30},
        {"gif", FIF_GIF, 8, 8, 13},
    };
    for (const Case& c : cases) {
        // A width of 301 does not fit in one byte, so a parser that read half of the field or
        // swapped its bytes would be caught.
        FIBITMAP* dib = MakeImage(301, 97, c.bpp);
        const auto file = Encode(dib, c.format);
        FreeImage_Unload(dib);
        ASSERT_TRUE(IsBasicBitmapInfoSupported(c.format)) << c.name;
        SBasicBitmapInfo info;
        ASSERT_EQ(LoadBasicBitmapInfoHere(file, c.format, info), S_OK) << c.name;
        EXPECT_EQ(info.width, 301) << c.name;
        EXPECT_EQ(info.height, 97) << c.name;
        EXPECT_EQ(info.bpp, c.expectedBpp) << c.name;

        // Every cut of the header fails cleanly instead of reading past the end.
        file->Seek(0, FILE_BEGIN);
        // Runs from an empty file to one byte short of the header, so each field is cut off at
        // least once.
        for (DWORD cut = 0; cut < c.header; ++cut) {
            SBasicBitmapInfo partial;
            EXPECT_EQ(LoadBasicBitmapInfoHere(MemFileOf(file->GetData(), cut), c.format, partial), E_FAIL)
                << c.name << " cut at " << cut;
        }
    }
    SBasicBitmapInfo info;
    EXPECT_FALSE(IsBasicBitmapInfoSupported(FIF_TIFF));
    EXPECT_EQ(LoadBasicBitmapInfoHere(std::make_shared<CVQFileMemImpl>(), kFormatUnknown, info), E_FAIL);
}

TEST(RKFreeImage, XBitmapSizesFromTheirDefines)
{
    struct Case {
        const char* text;
        int width; // 0: the header cannot be read
        int height;
    };
    // The defines are matched by the ending of their names, in either order, with blanks, tabs and
    // either kind of line end allowed. Values must be plain decimal, above zero and of a sensible
    // size: 0x10, 0, 70000 and 12345678 are refused. A define after the start of the bits does not
    // count.
    const Case cases[] = {
        {"#define icon_width 16\n#define icon_height 9\nstatic char icon_bits[] = {\n 0x00 };\n", 16, 9},
        {"/* made by hand */\r\n#define width 4\r\n  #define\theight   3\r\n#define x_hot 1\r\n", 4, 3},
        {"#define a_height 2\n#define a_width 8\n", 8, 2},
        {"#define icon_width 16\nstatic char icon_bits[] = {\n#define icon_height 9\n", 0, 0}, // after the bits
        {"#define icon_width 16\n", 0, 0},
        {"#define icon_width 0\n#define icon_height 9\n", 0, 0},
        {"#define icon_width 12345678\n#define icon_height 9\n", 0, 0},
        {"#define icon_width 70000\n#define icon_height 9\n", 0, 0},
        {"#define icon_width 0x10\n#define icon_height 9\n", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SBasicBitmapInfo info;
        // The length leaves out the terminating zero, so the parser has to stop at the file's size
        // and cannot lean on a terminator.
        const HRESULT hr = LoadBasicBitmapInfoHere(MemFileOf(reinterpret_cast<const BYTE*>(c.text), std::strlen(c.text)),
                                                   FIF_XBM, info);
        if (c.width == 0) {
            EXPECT_EQ(hr, E_FAIL);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.bpp, 1);
    }
}

TEST(RKFreeImage, LibraryMessagesGoToTheLogAtDebugLevelNeverToStandardError)
{
    ScopedTempDir dir;
    CRKLog::Instance().Open(L"app.log", dir.WPath());
    // The messages are logged at debug level, and a higher threshold could leave the file without
    // them.
    BT_SetLogLevel(CRKLog::Instance().GetHandle(), RKLOG_LEVEL_DEBUG);
    // Empties the buffer first, so that text printed earlier does not land in the captured file.
    // The second flush, before the descriptor is restored, does the reverse for text printed in
    // between.
    std::fflush(stderr);
    // Standard error is swapped at descriptor level, which also catches output that bypasses C++
    // streams. The saved copy is what puts it back.
    const int saved = ::dup(STDERR_FILENO);
    const int captured = ::open((dir.Path() / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(captured, 0);
    ::dup2(captured, STDERR_FILENO);
    // What libtiff and FreeImage say of a TIFF that ImageMagick wrote.
    TIFFError("TIFFFieldWithTag", "Internal error, unknown tag 0x%x.", 0x829a);
    TIFFWarning("TIFFReadDirectory", "Unknown field with tag %d (0x%x) encountered", 33434, 33434);
    FreeImage_OutputMessageProc(FIF_TIFF, "a message of %s", "FreeImage");
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(captured);
    CRKLog::Instance().Close();

    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "stderr.txt"), "");
    const std::vector<std::string> lines = qbtest::ReadLogEntries(dir.Path() / "app.log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("TIFFFieldWithTag: Internal error, unknown tag 0x829a."), std::string::npos);
    EXPECT_NE(lines[1].find("TIFFReadDirectory: Unknown field with tag 33434"), std::string::npos);
    EXPECT_NE(lines[2].find("FreeImage: a message of FreeImage"), std::string::npos);
    // Even what came through TIFFError must not appear as an error in the log.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// The image libraries answer an allocation that failed as they answer a damaged picture, after
// saying so: the call that heard it fails with E_OUTOFMEMORY (in an extractor, its memory limit:
// the reader stopped), every other failure with E_FAIL.
TEST(RKFreeImage, AnAllocationTheLibrariesSayFailedIsRunningOutOfMemory)
{
    const struct {
        const char* message;
        HRESULT failure;
    } cases[] = {
        {"DIB allocation failed, maybe caused by an invalid image size or by a lack of memory", E_OUTOFMEMORY},
        {"Memory allocation failed", E_OUTOFMEMORY},
        {"Insufficient memory (case 4)", E_OUTOFMEMORY}, // libjpeg's
        {"Out of Memory", E_OUTOFMEMORY},                // libpng's
        {"Not a JPEG file: starts with 0x00 0x00", E_FAIL},
        {"Invalid magic number", E_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Has to exist before the message is sent, since it collects what is said during its
        // lifetime. Failure then picks the code from what was heard.
        const CLibraryCall call;
        {
            const CLibraryCall inner; // heard by the call around it too
            // The same format is passed with each message, so the wording alone decides the
            // result.
            FreeImage_OutputMessageProc(FIF_JPEG, "%s", c.message);
        }
        EXPECT_EQ(c.failure, call.Failure());
    }
    // Sent while no CLibraryCall exists. The object made next must still answer E_FAIL, or one
    // failed allocation would colour later failures.
    TIFFError("TIFFReadDirectory", "Out of memory");
    const CLibraryCall later; // what an earlier call heard is not its own
    EXPECT_EQ(E_FAIL, later.Failure());
}

TEST(RKFreeImage, IoCallbacksRefuseWhatDoesNotFit32Bits)
{
    CFarFile file;
    FreeImageIO* io = GetFileIO();
    // 3 is none of SEEK_SET, SEEK_CUR and SEEK_END, which are 0 to 2.
    EXPECT_EQ(io->seek_proc(ToHandle(&file), 0, 3), -1);
    EXPECT_EQ(file.seeks, 0); // origin 3 never reaches the file
    // 0xA0000000 is 2,684,354,560. A 64-bit long holds it, but the callback still refuses it
    // instead of passing on a truncated offset.
    EXPECT_EQ(io->seek_proc(ToHandle(&file), 0xA0000000L, SEEK_SET), -1);
    EXPECT_EQ(file.seeks, 0);
    EXPECT_EQ(io->tell_proc(ToHandle(&file)), -1);

    CVQFileMemImpl small;
    const BYTE data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    small.Write(data, sizeof data);
    EXPECT_EQ(io->seek_proc(ToHandle(&small), 2, SEEK_SET), 0);
    EXPECT_EQ(io->tell_proc(ToHandle(&small)), 2);
    BYTE buffer[8] = {};
    // Twelve bytes are asked for with 8 left, which is also why an 8-byte buffer is enough. The
    // count returned is of whole items, 8 / 3 = 2. Reading starts at offset 2, where the byte is
    // 3.
    EXPECT_EQ(io->read_proc(buffer, 3, 4, ToHandle(&small)), 2u); // 8 bytes left: two whole items of 3
    EXPECT_EQ(buffer[0], 3);
}

TEST(RKFreeImage, BgrPixelsKeepTheirColoursAndRows)
{
    // Two rows of two pixels, top row first: blue, green / red, white.
    const BYTE pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    CFIBitmapPtr bitmap;
    // The stride of 8 is 6 bytes of pixels and 2 of padding per row. Ignoring the padding would
    // shift the second row by two bytes.
    ASSERT_EQ(CreateFromBGR24(pixels, 2, 2, 8, bitmap), S_OK);
    RGBQUAD c{};
    FreeImage_GetPixelColor(bitmap->GetHandle(), 0, 1, &c); // the library counts rows from the bottom
    EXPECT_EQ(c.rgbBlue, 255);
    EXPECT_EQ(c.rgbRed, 0);
    FreeImage_GetPixelColor(bitmap->GetHandle(), 0, 0, &c);
    EXPECT_EQ(c.rgbRed, 255);
    // A stride of 5 cannot hold two pixels of 3 bytes, so it is refused.
    EXPECT_EQ(CreateFromBGR24(pixels, 2, 2, 5, bitmap), E_INVALIDARG);
}
