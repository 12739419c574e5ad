// Thumbnails of large JPEGs the way the image preview makes them (reduced decoding into the
// box's larger side, fitting, box rescale, 24 bits, average-quality JPEG into memory) through
// the image-library wrapper, against the same library calls made directly. The wrapper's
// file callbacks and checks should cost little: at most 1.3 times the direct calls.

#include "bench/support/BenchSupport.h"
#include "core/files/CVQFileMemImpl.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/imaging/internal/RKFreeImageIO.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Makes thumbnails of the same in-memory JPEGs in two ways, through the RKFreeImage wrapper and
// with plain FreeImage calls, so that the difference is the wrapper's own cost. The pictures are
// generated once, on first use and before either timed loop, and are shared by both benchmarks.
// Each round decodes, rescales and saves every picture into a fresh memory file. Both benchmarks
// count pictures as items, which makes their rates directly comparable.
constexpr int kBoxWidth = 128;
constexpr int kBoxHeight = 96;

// Photos-like content: gradients with some noise, 3000 x 2000, saved at the library's default quality.
const std::vector<std::shared_ptr<CVQFileMemImpl>>& Photos()
{
    static const std::vector<std::shared_ptr<CVQFileMemImpl>> photos = [] {
        // A smoke run gets one picture, since 200 / 1000 is 0 and Scaled raises it to 1; the
        // smaller width and height keep the same 3:2 shape.
        const std::size_t count = qbbench::Scaled(200);
        const int width = qbbench::Smoke() ? 300 : 3000;
        const int height = qbbench::Smoke() ? 200 : 2000;
        std::vector<std::shared_ptr<CVQFileMemImpl>> list;
        // The fixed seed makes the pictures the same in each run. It is not reset between
        // pictures, so the noise goes on from one to the next.
        unsigned seed = 12345;
        for (std::size_t i = 0; i < count; ++i) {
            FIBITMAP* dib = FreeImage_Allocate(width, height, 24);
            for (int y = 0; y < height; ++y) {
                BYTE* row = FreeImage_GetScanLine(dib, y);
                for (int x = 0; x < width; ++x) {
                    // The multiplication is meant to overflow: unsigned arithmetic wraps, and the
                    // top byte (seed >> 24) then serves as noise from 0 to 255.
                    seed = seed * 1103515245u + 12345u;
                    // The shift of 7 per picture makes the gradients differ, and the mask wraps
                    // them: in picture 2, x = 250 gives 264, stored as 8.
                    row[x * 3 + 0] = static_cast<BYTE>((x + i * 7) & 0xFF);
                    row[x * 3 + 1] = static_cast<BYTE>((y + (seed >> 24)) & 0xFF);
                    row[x * 3 + 2] = static_cast<BYTE>(((x + y) >> 3) & 0xFF);
                }
            }
            auto file = std::make_shared<CVQFileMemImpl>(1 << 20);
            FreeImage_SaveToHandle(FIF_JPEG, dib, RKFreeImage::GetFileIO(), RKFreeImage::ToHandle(file.get()), 0);
            FreeImage_Unload(dib);
            list.push_back(std::move(file));
        }
        return list;
    }();
    return photos;
}

void BM_ThumbnailThroughWrapper(benchmark::State& state)
{
    const auto& photos = Photos();
    for (auto _ : state) {
        for (const auto& photo : photos) {
            // The pictures are read again in each round, so the position left by the previous save
            // or load has to go back to the start.
            photo->Seek(0, FILE_BEGIN);
            RKFreeImage::CFIBitmapPtr loaded;
            if (FAILED(RKFreeImage::LoadBitmapThumbnail(photo, RKFreeImage::kFormatJPEG, kBoxWidth, loaded)))
                state.SkipWithError("load failed");
            int width = 0;
            int height = 0;
            RKFreeImage::FitSizeToBox(static_cast<int>(loaded->GetWidth()), static_cast<int>(loaded->GetHeight()),
                                      kBoxWidth, kBoxHeight, width, height);
            RKFreeImage::CFIBitmapPtr scaled;
            loaded->Transform().Rescale(width, height, 0, scaled);
            // The pictures are made with 24 bits, so this is a check that normally costs one
            // comparison; the direct version has no such step.
            if (scaled->GetBPP() != 24)
                scaled->Conversion().ConvertTo24Bits(scaled);
            auto out = std::make_shared<CVQFileMemImpl>(1024);
            if (FAILED(RKFreeImage::SaveThumbnailJPEG(out, scaled)))
                state.SkipWithError("save failed");
            benchmark::DoNotOptimize(out->GetData());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * photos.size()));
}

void BM_ThumbnailDirect(benchmark::State& state)
{
    const auto& photos = Photos();
    for (auto _ : state) {
        for (const auto& photo : photos) {
            photo->Seek(0, FILE_BEGIN);
            // FreeImage takes the wanted size of a JPEG in the upper 16 bits of the load flags,
            // hence the shift; the decoder can then deliver a reduced picture instead of all 3000
            // x 2000 pixels.
            FIBITMAP* loaded = FreeImage_LoadFromHandle(FIF_JPEG, RKFreeImage::GetFileIO(),
                                                        RKFreeImage::ToHandle(photo.get()), kBoxWidth << 16);
            const double ratio = static_cast<double>(FreeImage_GetHeight(loaded)) / FreeImage_GetWidth(loaded);
            const int width = kBoxWidth;
            // For a 3:2 picture this gives 0.667 * 128 = 85, which is below kBoxHeight, so the
            // width alone decides and the box height needs no test here. The lower bound of 1
            // matters for very flat pictures: a ratio of 0.001 would otherwise give height 0.
            const int height = std::max(1, static_cast<int>(ratio * width));
            FIBITMAP* scaled = FreeImage_Rescale(loaded, width, height, FILTER_BOX);
            // The rescaled picture is a separate bitmap, so the source can go at once. These are
            // raw handles, and each needs its own Unload.
            FreeImage_Unload(loaded);
            CVQFileMemImpl out(1024);
            FreeImage_SaveToHandle(FIF_JPEG, scaled, RKFreeImage::GetFileIO(), RKFreeImage::ToHandle(&out), 0x400);
            FreeImage_Unload(scaled);
            benchmark::DoNotOptimize(out.GetData());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * photos.size()));
}

BENCHMARK(BM_ThumbnailThroughWrapper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailDirect)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
