/*
 * Draws the contact sheet of a video. Open must succeed first, as it supplies the media probe that
 * CreateThumbnails asks for length, picture size and frames. ComputeLayout fixes the grid and the
 * times, the text is measured to find the header height, and only then is the bitmap allocated and
 * painted from the background up. Inside CreateThumbnails failures travel as exceptions and leave
 * it as logged error codes.
 */
#include "scan/previews/CRKDSVideoFileThumbnailsCreator.h"

#include "core/formatters/CPropFormatterFileSizeImpl.h"
#include "core/formatters/CPropFormatterMP3LenImpl.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"
#include "scan/previews/CSheetTextPainter.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr DWORD kBackground = 0xEEF1F6;
constexpr DWORD kLightSteelBlue = 0xB0C4DE;
constexpr DWORD kShadow = 0x808080;
constexpr int kCaptionPixels = 15; // 11 points on a 96-dpi screen
constexpr int kBannerSmallPixels = 27;
constexpr int kBannerLargePixels = 33;
constexpr int kLabelPixels = 12;
constexpr int kGradientWidth = 50;
constexpr int kCellGap = 4;

std::wstring FormatLength(LONG seconds)
{
    std::wstring text;
    // A negative length is shown as 0, since the cast to DWORD would turn it into a huge one.
    MLHlpr::CPropFormatterMP3LenImpl().Format(static_cast<DWORD>(std::max<LONG>(seconds, 0)), text);
    return text;
}

std::wstring FileNameOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

struct SCaption {
    int labelWidth = 0;
    int width = 0;
    int height = 0;
    int lineHeight = 0;
};

} // namespace

CRKDSVideoFileThumbnailsCreator::CRKDSVideoFileThumbnailsCreator() = default;
CRKDSVideoFileThumbnailsCreator::~CRKDSVideoFileThumbnailsCreator() = default;

HRESULT CRKDSVideoFileThumbnailsCreator::Open(const std::wstring& path)
{
    // The probe is built in a local and stored only on success, so a failed Open leaves a file
    // opened earlier in place.
    auto mediaDet = std::make_shared<CDSMediaDetWrapper>();
    const HRESULT hr = mediaDet->OpenFile(path);
    if (SUCCEEDED(hr))
        m_mediaDet = std::move(mediaDet);
    return hr;
}

// Works in whole pixels, with 10 pixels between cells. For 4 columns, 5 rows, width 800 and a
// 640x480 video of 3610 seconds it gives 20 frames of 182x136, taken 180 seconds apart from second
// 5 on.
HRESULT CRKDSVideoFileThumbnailsCreator::ComputeLayout(int columns, int rows, int width, LONG length,
                                                       LONG videoWidth, LONG videoHeight, SVideoSheetLayout& layout)
{
    if (videoWidth <= 0 || videoHeight <= 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The media file has no video stream."));
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    SVideoSheetLayout l;
    l.sheetWidth = std::clamp(width, 570, 2048);
    // One frame for every 120 seconds, after 10 seconds are set aside for the two ends: 3610
    // seconds ask for 30 frames. The arithmetic is 64-bit so that columns times rows cannot
    // overflow.
    const std::int64_t wanted = length > 10 ? (static_cast<std::int64_t>(length) - 10) / 120 : 1;
    l.frames = static_cast<int>(std::min<std::int64_t>(wanted, static_cast<std::int64_t>(columns) * rows));
    // A length of 11 to 129 seconds divides to 0, and the column count below is used as a divisor.
    if (l.frames == 0)
        l.frames = 1;
    // There are never more columns than frames, so a short video gets a narrower grid with larger
    // pictures instead of empty cells.
    l.columns = std::min({columns, l.frames, 24});
    // Rounded up, so that a last row that is only partly filled still counts: 7 frames in 3
    // columns need 3 rows.
    l.rows = std::min({(l.frames + l.columns - 1) / l.columns, rows, 24});
    // The caps of 24 can leave fewer cells than frames. The count has to follow, or frames would
    // be placed below the sheet.
    l.frames = std::min(l.frames, l.columns * l.rows);
    // Stays positive at the extremes: the smallest sheet, 570, with 24 columns still gives (570 -
    // 240 - 30) / 24 = 12 pixels.
    l.thumbWidth = (l.sheetWidth - 10 * l.columns - 30) / l.columns;
    // A very wide, flat picture could round down to height 0, hence the minimum of 1.
    l.thumbHeight = std::max(
        1, static_cast<int>(static_cast<double>(videoHeight) / static_cast<double>(videoWidth) * l.thumbWidth));
    if (l.frames >= 2) {
        // The last frame lies one interval before length - 5, so no time reaches the end of the
        // video. For 3610 seconds and 20 frames the times run 5, 185 and so on up to 3425.
        l.interval = (static_cast<double>(length) - 10) / l.frames;
        l.start = 5;
    } else {
        l.interval = 0;
        // A single frame is taken from the middle: second 50 of a video of 100 seconds.
        l.start = length * 0.5;
    }
    layout = l;
    return S_OK;
}

std::vector<std::pair<std::wstring, std::wstring>>
CRKDSVideoFileThumbnailsCreator::CaptionRows(const std::wstring& path, std::uint64_t fileSize, LONG length,
                                             LONG videoWidth, LONG videoHeight)
{
    std::wstring size;
    MLHlpr::CPropFormatterFileSizeImpl().Format(fileSize, size);
    return {
        {L"File name:", FileNameOf(path)},
        {L"File size:", size},
        {L"Length:", FormatLength(length)},
        {L"Resolution:", std::to_wstring(videoWidth) + L"x" + std::to_wstring(videoHeight)},
    };
}

// Measures everything before it allocates, because the sheet height depends on the text. out is
// assigned only at the very end, so a failure leaves the caller's pointer as it was.
HRESULT CRKDSVideoFileThumbnailsCreator::CreateThumbnails(int columns, int rows, int width,
                                                          RKFreeImage::CFIBitmapPtr& out)
{
    static const wchar_t* const kName = L"CRKDSVideoFileThumbnailsCreator::CreateThumbnails";
    if (!m_mediaDet)
        return E_UNEXPECTED;
    try {
        CDSMediaDetWrapper& det = *m_mediaDet;
        const LONG length = det.GetLength();
        SVideoSheetLayout layout;
        ThrowIfFailed(ComputeLayout(columns, rows, width, length, det.GetVideoWidth(), det.GetVideoHeight(), layout));

        CSheetTextPainter painter;
        ThrowIfFailed(painter.Init());
        using EFont = CSheetTextPainter::EFont;

        // Caption: labels in bold, values beside them, one line each.
        std::error_code ec;
        // The overload with an error code does not throw for a file that cannot be measured. The
        // caption then shows size 0 and the sheet is still made.
        const auto fileSize = std::filesystem::file_size(qbwin::WideToUtf8(det.GetPath()), ec);
        const auto rowsText = CaptionRows(det.GetPath(), ec ? 0 : fileSize, length, det.GetVideoWidth(),
                                          det.GetVideoHeight());
        SCaption caption;
        int valueWidth = 0;
        for (const auto& [label, value] : rowsText) {
            int w = 0;
            int h = 0;
            painter.Measure(EFont::Bold, kCaptionPixels, label, w, h);
            // The widest label sets where the value column starts, and the tallest line sets the
            // step between rows, so the drawing below lines up for all rows.
            caption.labelWidth = std::max(caption.labelWidth, w);
            caption.lineHeight = std::max(caption.lineHeight, h);
            painter.Measure(EFont::Regular, kCaptionPixels, value, w, h);
            valueWidth = std::max(valueWidth, w);
        }
        caption.width = caption.labelWidth + kCellGap + valueWidth;
        caption.height = caption.lineHeight * static_cast<int>(rowsText.size());

        // Banner: "created with" and the product name, then a gradient cell.
        int smallWidth = 0;
        int smallHeight = 0;
        int largeWidth = 0;
        int largeHeight = 0;
        painter.Measure(EFont::Serif, kBannerSmallPixels, L"created with ", smallWidth, smallHeight);
        painter.Measure(EFont::Serif, kBannerLargePixels, L"Quillbrook  ", largeWidth, largeHeight);
        const int bannerHeight = std::max({caption.height, smallHeight, largeHeight});
        const int bannerWidth = smallWidth + largeWidth + kGradientWidth;

        const int header = std::max(caption.height, bannerHeight);
        // Must agree with the frame positions below: the first row starts at header + 30, and the
        // last row ends 10 pixels above the bottom edge, which leaves room for its 4-pixel shadow.
        const int sheetHeight = (layout.thumbHeight + 10) * layout.rows + header + 30;
        RKFreeImage::CFIBitmapPtr sheet =
            std::make_shared<RKFreeImage::CFIBitmap>(FreeImage_Allocate(layout.sheetWidth, sheetHeight, 24));
        if (!sheet->IsValid())
            throw CVQError(E_OUTOFMEMORY, L"");
        FIBITMAP* dib = sheet->GetHandle();
        FillSheetRect(dib, 0, 0, layout.sheetWidth, sheetHeight, kBackground);

        const int captionTop = (header - caption.height) / 2 + 20;
        for (std::size_t i = 0; i < rowsText.size(); ++i) {
            const int y = captionTop + static_cast<int>(i) * caption.lineHeight;
            painter.Draw(dib, EFont::Bold, kCaptionPixels, 20, y, rowsText[i].first, 0x000000);
            painter.Draw(dib, EFont::Regular, kCaptionPixels, 20 + caption.labelWidth + kCellGap, y,
                         rowsText[i].second, 0x000000);
        }
        const int bannerLeft = layout.sheetWidth - bannerWidth - 20;
        const int bannerTop = (header - bannerHeight) / 2 + 20;
        // The second term moves the smaller text down so that its line ends level with the larger
        // one: both bottoms lie at (bannerHeight + largeHeight) / 2 below bannerTop, give or take
        // a pixel of rounding.
        painter.Draw(dib, EFont::Serif, kBannerSmallPixels, bannerLeft,
                     bannerTop + (bannerHeight - smallHeight) / 2 + (largeHeight - smallHeight) / 2, L"created with ",
                     kLightSteelBlue);
        painter.Draw(dib, EFont::Serif, kBannerLargePixels, bannerLeft + smallWidth,
                     bannerTop + (bannerHeight - largeHeight) / 2, L"Quillbrook  ", kLightSteelBlue);
        const int gradientLeft = bannerLeft + smallWidth + largeWidth;
        // One-pixel columns whose alpha rises from 0 on the left, where the background shows
        // unchanged, to 49 * 255 / 49 = 255 on the right, where the colour covers it.
        for (int x = 0; x < kGradientWidth; ++x)
            FillSheetRect(dib, gradientLeft + x, bannerTop, 1, bannerHeight, kLightSteelBlue,
                          x * 255 / (kGradientWidth - 1));

        // Frames, each with its time and a shadow.
        const int margin = (layout.sheetWidth - layout.columns * (layout.thumbWidth + 10) - 10) / 2;
        // The margin centres the grid. A sheet of 800 with 4 columns of 182 has a margin of 11, so
        // the first frame starts at 21 and the last ends at 779, leaving 21 pixels on both sides.
        std::vector<double> times;
        for (int k = 0; k < layout.frames; ++k)
            times.push_back(layout.start + k * layout.interval);
        std::vector<RKFreeImage::CFIBitmapPtr> frames;
        // All the frames are requested in one call, already scaled to the cell size. The loop
        // below pairs times and frames by index, so it relies on one frame for each time, in the
        // same order.
        const HRESULT grabbed = det.GetFrames(times, layout.thumbWidth, layout.thumbHeight, frames);
        if (FAILED(grabbed))
            throw CVQError(grabbed, L"");
        for (int k = 0; k < layout.frames; ++k) {
            const double t = times[static_cast<std::size_t>(k)];
            const RKFreeImage::CFIBitmapPtr& frame = frames[static_cast<std::size_t>(k)];
            int labelWidth = 0;
            int labelHeight = 0;
            const std::wstring label = FormatLength(static_cast<LONG>(std::trunc(t)));
            painter.Measure(EFont::Bold, kLabelPixels, label, labelWidth, labelHeight);
            // The label is painted into the frame itself before the paste, so it is clipped to the
            // frame and cannot spill onto the sheet.
            painter.Draw(frame->GetHandle(), EFont::Bold, kLabelPixels, 12, layout.thumbHeight - 8 - labelHeight,
                         label, 0xFFFFFF);
            const int x = (k % layout.columns) * (layout.thumbWidth + 10) + margin + 10;
            const int y = (k / layout.columns) * (layout.thumbHeight + 10) + header + 30;
            // The shadow goes down first, half transparent. The frame pasted over it leaves only
            // the strip of 4 pixels to the right and below visible.
            FillSheetRect(dib, x + 4, y + 4, layout.thumbWidth, layout.thumbHeight, kShadow, 128);
            // The library places pasted bitmaps by their top-left corner, counting from the top.
            if (!FreeImage_Paste(dib, frame->GetHandle(), x, y, 256))
                throw CVQError(E_FAIL, L"");
        }
        out = std::move(sheet);
        return S_OK;
    } catch (const CVQError& e) {
        // Errors thrown by the steps above are logged here and become the return code. Running out
        // of memory in an allocation is passed on to the caller, and anything else is logged and
        // answered as E_FAIL.
        CRKLog::Instance().LogVQError(kName, e);
        return e.GetCode();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        CRKLog::Instance().LogGPF(kName);
    }
    return E_FAIL;
}
