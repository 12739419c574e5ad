// Image headers read without decoding (PNG, JPEG, BMP, GIF, XBM): every input either fails or gives
// sides and a depth that are not zero; the first byte picks the format so that every reader
// sees every input.

#include "fuzz/support/FuzzSupport.h"
#include "scan/imaging/internal/RKFreeImageIO.h"

#include "core/files/CVQFileMemImpl.h"

#include <iterator>
#include <string>

namespace {

const FREE_IMAGE_FORMAT kFormats[] = {FIF_PNG, FIF_JPEG, FIF_BMP, FIF_GIF, FIF_XBM};

std::vector<std::uint8_t> Encode(FREE_IMAGE_FORMAT format, int bpp)
{
    FIBITMAP* dib = FreeImage_Allocate(37, 21, bpp);
    CVQFileMemImpl file;
    FreeImage_SaveToHandle(format, dib, RKFreeImage::GetFileIO(), RKFreeImage::ToHandle(&file), 0);
    FreeImage_Unload(dib);
    LONGLONG size = 0;
    file.GetSize(size);
    std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + size);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const FREE_IMAGE_FORMAT format = kFormats[data[0] % std::size(kFormats)];
    CVQFileMemImpl file;
    file.Write(data + 1, static_cast<DWORD>(size - 1));
    file.Seek(0, FILE_BEGIN);
    RKFreeImage::SBasicBitmapInfo info;
    if (SUCCEEDED(RKFreeImage_LoadBasicImageInfoFromHandle(format, RKFreeImage::GetFileIO(),
                                                           RKFreeImage::ToHandle(&file), &info)))
        QB_FUZZ_CHECK(info.width > 0 && info.height > 0 && info.bpp > 0);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    for (std::uint8_t i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> seed{i};
        const auto bytes = Encode(kFormats[i], kFormats[i] == FIF_GIF ? 8 : 24);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        sink.Add("image" + std::to_string(i), seed);
    }
    // The library writes no X bitmaps: one as other programs write it.
    const std::string xbm = "#define icon_width 21\n#define icon_height 13\nstatic char icon_bits[] = {\n  0xFF, 0x1F };\n";
    std::vector<std::uint8_t> seed{4};
    seed.insert(seed.end(), xbm.begin(), xbm.end());
    sink.Add("image4", seed);
}
