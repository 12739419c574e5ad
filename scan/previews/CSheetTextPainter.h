#pragma once
// Draws single lines of text into 24-bit bitmaps with FreeType and the DejaVu fonts that the
// program installs: the caption, banner and time labels of the video frame sheet. Text is
// drawn as it stands; nothing in it is read as markup.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

struct FIBITMAP;

class CSheetTextPainter {
public:
    enum class EFont { Regular, Bold, Serif };

    CSheetTextPainter();
    ~CSheetTextPainter();
    CSheetTextPainter(const CSheetTextPainter&) = delete;
    CSheetTextPainter& operator=(const CSheetTextPainter&) = delete;

    // Loads the fonts; a missing font file is answered as ERROR_FILE_NOT_FOUND with its path in
    // the last error.
    HRESULT Init();

    // The advance width of the text and the height of one line, in pixels.
    void Measure(EFont font, int pixelSize, const std::wstring& text, int& width, int& height);
    // Draws the text with the top of its line at (x, y), y counted from the top of the bitmap;
    // what falls outside the bitmap is clipped. rgb is 0xRRGGBB.
    void Draw(FIBITMAP* bitmap, EFont font, int pixelSize, int x, int y, const std::wstring& text, DWORD rgb);

private:
    struct SState;
    std::unique_ptr<SState> m_state;
};

// Fills a rectangle of a 24-bit bitmap (y from the top) with a colour 0xRRGGBB, mixed with
// what is there by alpha (255 covers it); clipped to the bitmap.
void FillSheetRect(FIBITMAP* bitmap, int x, int y, int width, int height, DWORD rgb, int alpha = 255);
