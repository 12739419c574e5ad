/*
 * Collects the size, depth and description of a loaded bitmap from its comments and its own
 * dimensions. The comments are read once; size comments are parsed first, the bitmap's real size
 * fills in what they do not give, and the remaining comments are searched for a description.
 */
#include "scan/imaging/ImageAttributes.h"

#include "scan/imaging/CFIBitmap.h"
#include "scan/imaging/RKFreeImage.h"

#include <vector>

namespace VQScan {

namespace {

constexpr const wchar_t* kOriginalWidth = L"OriginalJPEGWidth";
constexpr const wchar_t* kOriginalHeight = L"OriginalJPEGHeight";

// The decimal value of a size comment; 0 when it is missing or no size a Word can hold.
WORD SizeComment(const std::vector<RKFreeImage::SFIComment>& comments, const wchar_t* key)
{
    std::wstring text;
    // At most five characters get through, so the sum below cannot overflow; "70000" passes here
    // and becomes 0 at the final range check.
    if (!RKFreeImage::FindComment(comments, key, text) || text.empty() || text.size() > 5)
        return 0;
    unsigned long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        value = value * 10 + static_cast<unsigned long>(c - L'0');
    }
    return value <= 0xFFFF ? static_cast<WORD>(value) : 0;
}

// A plain cast would turn 70000 into 4464, a believable but false size; 0 marks it as not
// representable.
WORD ToWord(UINT value) { return static_cast<WORD>(value <= 0xFFFF ? value : 0); }

} // namespace

SImageAttributes ReadImageAttributes(const RKFreeImage::CFIBitmap& bitmap)
{
    std::vector<RKFreeImage::SFIComment> comments;
    const bool hasComments = bitmap.GetMTIComments(comments);
    SImageAttributes attributes;
    attributes.width = hasComments ? SizeComment(comments, kOriginalWidth) : 0;
    attributes.height = hasComments ? SizeComment(comments, kOriginalHeight) : 0;
    // Each side falls back on its own, so one unusable size comment does not discard the other.
    if (attributes.width == 0)
        attributes.width = ToWord(bitmap.GetWidth());
    if (attributes.height == 0)
        attributes.height = ToWord(bitmap.GetHeight());
    attributes.bpp = ToWord(bitmap.GetBPP());
    // The size comments are the image library's own notes, not the picture's description.
    for (const RKFreeImage::SFIComment& comment : comments) {
        if (comment.key == kOriginalWidth || comment.key == kOriginalHeight)
            continue;
        // Set even when the comment's value is empty, which keeps an empty description distinct
        // from none.
        attributes.hasDescription = true;
        attributes.description = comment.value;
        break;
    }
    return attributes;
}

} // namespace VQScan
