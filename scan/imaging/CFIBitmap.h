#pragma once
// One decoded image of the image library, unloaded when the object goes. Bitmaps are passed
// around as shared pointers; the transform and conversion objects work on the same bitmap
// without owning it.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

struct FIBITMAP;

namespace RKFreeImage {

class CImageTransform;
class CImageConversion;

// One text comment of an image (the comment model of the library), in the order the library
// enumerates them.
struct SFIComment {
    std::wstring key;
    std::wstring description;
    DWORD id = 0;
    std::wstring value;
};

class CFIBitmap {
public:
    // Takes ownership of bitmap (may be null: a bitmap that a failed step left empty).
    explicit CFIBitmap(FIBITMAP* bitmap = nullptr);
    ~CFIBitmap();
    CFIBitmap(const CFIBitmap&) = delete;
    CFIBitmap& operator=(const CFIBitmap&) = delete;

    FIBITMAP* GetHandle() const { return m_bitmap; }
    bool IsValid() const { return m_bitmap != nullptr; }
    // 0 for an empty bitmap.
    UINT GetWidth() const;
    UINT GetHeight() const;
    UINT GetBPP() const;
    UINT GetPitch() const;
    // The pixel rows, bottom-up as the library keeps them; null for an empty bitmap.
    BYTE* GetBits() const;

    CImageTransform Transform() const;
    CImageConversion Conversion() const;

    // The text comments; false (out list untouched) when there are none.
    bool GetMTIComments(std::vector<SFIComment>& comments) const;

private:
    FIBITMAP* m_bitmap;
};

using CFIBitmapPtr = std::shared_ptr<CFIBitmap>;

// The value of the first comment whose key equals key (case-sensitive).
bool FindComment(const std::vector<SFIComment>& comments, const std::wstring& key, std::wstring& text);

} // namespace RKFreeImage
