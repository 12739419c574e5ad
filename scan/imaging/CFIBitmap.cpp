/*
 * Holds one FreeImage handle for its whole life and answers size and pixel queries from it, with
 * zero or null when the handle is null. The text comments are copied out of the library's metadata
 * into wide strings, so a list of them stays usable after the bitmap is gone. FindComment then
 * searches such a list without touching the bitmap.
 */
#include "scan/imaging/CFIBitmap.h"

#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"
#include "scan/imaging/CImageConversion.h"
#include "scan/imaging/CImageTransform.h"

#include <FreeImage.h>

namespace RKFreeImage {

CFIBitmap::CFIBitmap(FIBITMAP* bitmap) : m_bitmap(bitmap) {}

CFIBitmap::~CFIBitmap()
{
    if (m_bitmap != nullptr)
        FreeImage_Unload(m_bitmap);
}

UINT CFIBitmap::GetWidth() const { return m_bitmap ? FreeImage_GetWidth(m_bitmap) : 0; }
UINT CFIBitmap::GetHeight() const { return m_bitmap ? FreeImage_GetHeight(m_bitmap) : 0; }
UINT CFIBitmap::GetBPP() const { return m_bitmap ? FreeImage_GetBPP(m_bitmap) : 0; }
UINT CFIBitmap::GetPitch() const { return m_bitmap ? FreeImage_GetPitch(m_bitmap) : 0; }
BYTE* CFIBitmap::GetBits() const { return m_bitmap ? FreeImage_GetBits(m_bitmap) : nullptr; }

// The returned object keeps the raw handle, so it must not be used after this bitmap is destroyed.
// A null handle is passed on as it is, and the transform answers it with a failure.
CImageTransform CFIBitmap::Transform() const { return CImageTransform(m_bitmap); }
CImageConversion CFIBitmap::Conversion() const { return CImageConversion(m_bitmap); }

bool CFIBitmap::GetMTIComments(std::vector<SFIComment>& comments) const
{
    static const wchar_t* const kName = L"RKFreeImage::CFIBitmap::GetMTIComments";
    try {
        if (m_bitmap == nullptr || FreeImage_GetMetadataCount(FIMD_COMMENTS, m_bitmap) == 0)
            return false;
        // Filled apart from the caller's list and moved over at the end, so an exception halfway
        // through leaves comments as it was.
        std::vector<SFIComment> list;
        FITAG* tag = nullptr;
        FIMETADATA* search = FreeImage_FindFirstMetadata(FIMD_COMMENTS, m_bitmap, &tag);
        if (search == nullptr)
            return false;
        do {
            // In a do-while loop, continue jumps to the condition, so the search still advances
            // past a tag that is not text.
            if (FreeImage_GetTagType(tag) != FIDT_ASCII)
                continue;
            SFIComment c;
            const char* key = FreeImage_GetTagKey(tag);
            const char* description = FreeImage_GetTagDescription(tag);
            c.key = key ? qbwin::Utf8ToWide(key) : std::wstring();
            c.description = description ? qbwin::Utf8ToWide(description) : std::wstring();
            c.id = FreeImage_GetTagID(tag);
            const auto* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
            // A tag without a value gives an empty view, and its stored length is then ignored.
            std::string_view bytes(value ? value : "", value ? FreeImage_GetTagLength(tag) : 0);
            while (!bytes.empty() && bytes.back() == '\0') // the stored length counts the terminator
                bytes.remove_suffix(1);
            c.value = qbwin::Utf8ToWide(bytes);
            list.push_back(std::move(c));
        } while (FreeImage_FindNextMetadata(search, &tag));
        FreeImage_FindCloseMetadata(search);
        comments = std::move(list);
        return true;
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(kName, e);
    } catch (...) {
        CRKLog::Instance().LogGPF(kName);
    }
    return false;
}

// Compares in list order and stops at the first match; text keeps its old content when no key
// matches.
bool FindComment(const std::vector<SFIComment>& comments, const std::wstring& key, std::wstring& text)
{
    for (const SFIComment& c : comments) {
        if (c.key == key) {
            text = c.value;
            return true;
        }
    }
    return false;
}

} // namespace RKFreeImage
