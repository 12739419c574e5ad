/*
 * Renders text with FreeType and mixes it pixel by pixel into 24-bit FreeImage bitmaps. Init has
 * to succeed before Measure or Draw has any effect; without it Measure answers 0 by 0 and Draw
 * does nothing. Both text methods set the pixel size on the shared face at each call, so no size
 * carries over between calls. Glyphs and filled rectangles alike end in Blend, which does the
 * clipping and the colour mixing.
 */
#include "scan/previews/CSheetTextPainter.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>

namespace {

// Indexed by the value of EFont, so the order must stay Regular, Bold, Serif.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
};

// Moves each channel towards the colour in proportion to alpha: 200 mixed with 100 at alpha 128
// becomes 200 - 50 = 150. Pixels outside the bitmap are dropped here, so callers may pass any
// position.
void Blend(FIBITMAP* bitmap, int x, int y, DWORD rgb, int alpha)
{
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0)
        return;
    BYTE* p = FreeImage_GetScanLine(bitmap, height - 1 - y) + x * 3; // rows are kept bottom-up
    const int colour[3] = {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                           static_cast<int>((rgb >> 16) & 0xFF)}; // blue, green, red
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<BYTE>(p[i] + (colour[i] - p[i]) * std::min(alpha, 255) / 255);
}

} // namespace

struct CSheetTextPainter::SState {
    FT_Library library = nullptr;
    std::array<FT_Face, 3> faces{};

    // The faces are released before the library, because FT_Done_FreeType also discards the faces
    // that belong to it.
    ~SState()
    {
        for (FT_Face face : faces)
            if (face != nullptr)
                FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

CSheetTextPainter::CSheetTextPainter() = default;
CSheetTextPainter::~CSheetTextPainter() = default;

HRESULT CSheetTextPainter::Init()
{
    // Filled in a local, whose destructor releases whatever was loaded when a later font fails.
    // m_state changes only once all three faces are there.
    auto state = std::make_unique<SState>();
    if (FT_Init_FreeType(&state->library) != 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The font library cannot be started."));
    for (std::size_t i = 0; i < state->faces.size(); ++i) {
        if (FT_New_Face(state->library, kFontFiles[i], 0, &state->faces[i]) != 0) {
            // Keeps the destructor from releasing a face that was never opened.
            state->faces[i] = nullptr;
            return CVQErrorGlobal::Store(CVQError(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                                                  L"The font file is missing: " + qbwin::Utf8ToWide(kFontFiles[i])));
        }
    }
    m_state = std::move(state);
    return S_OK;
}

void CSheetTextPainter::Measure(EFont font, int pixelSize, const std::wstring& text, int& width, int& height)
{
    width = height = 0;
    if (!m_state)
        return;
    FT_Face face = m_state->faces[static_cast<int>(font)];
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return;
    // FreeType gives these metrics in 1/64 pixel, so the shift by 6 yields whole pixels: 960
    // becomes 15.
    height = static_cast<int>(face->size->metrics.height >> 6);
    // A character that cannot be loaded adds no width. Draw skips it in the same way, so measured
    // and drawn widths agree.
    for (const wchar_t c : text)
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(face->glyph->advance.x >> 6);
}

void CSheetTextPainter::Draw(FIBITMAP* bitmap, EFont font, int pixelSize, int x, int y, const std::wstring& text,
                             DWORD rgb)
{
    // Blend writes three bytes per pixel, so other depths are refused.
    if (!m_state || bitmap == nullptr || FreeImage_GetBPP(bitmap) != 24)
        return;
    FT_Face face = m_state->faces[static_cast<int>(font)];
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return;
    // Glyphs are placed relative to the baseline, while callers give the top of the line; the
    // ascender is the distance between the two.
    const int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
    int pen = x;
    for (const wchar_t c : text) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& g = glyph->bitmap;
        if (g.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Each byte of the glyph bitmap is the coverage of one pixel and serves directly as
            // alpha, which gives smooth edges.
            for (unsigned row = 0; row < g.rows; ++row)
                for (unsigned col = 0; col < g.width; ++col)
                    Blend(bitmap, pen + glyph->bitmap_left + static_cast<int>(col),
                          baseline - glyph->bitmap_top + static_cast<int>(row), rgb,
                          g.buffer[row * static_cast<unsigned>(std::abs(g.pitch)) + col]);
        }
        pen += static_cast<int>(glyph->advance.x >> 6);
    }
}

void FillSheetRect(FIBITMAP* bitmap, int x, int y, int width, int height, DWORD rgb, int alpha)
{
    if (bitmap == nullptr || FreeImage_GetBPP(bitmap) != 24)
        return;
    // The loop bounds are cut to the bitmap beforehand, so a rectangle that hangs over an edge
    // costs no passes over pixels outside it.
    const int right = std::min<int>(x + width, static_cast<int>(FreeImage_GetWidth(bitmap)));
    const int bottom = std::min<int>(y + height, static_cast<int>(FreeImage_GetHeight(bitmap)));
    for (int row = std::max(y, 0); row < bottom; ++row)
        for (int col = std::max(x, 0); col < right; ++col)
            Blend(bitmap, col, row, rgb, alpha);
}
