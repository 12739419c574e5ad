/*
 * Orders items by the extension taken from their SDARPart text, either pair by pair in Compare or
 * through a folded key made for one item.
 */
#include "model/displayfields/CVQISFieldCompareFileTypeImpl.h"

#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"

namespace {

std::wstring ExtensionOf(const CVQISPtr& item)
{
    std::wstring name;
    // An item without the string counts as one with no extension, so its key is rank 1 with an
    // empty text.
    if (!FindISStringAttr(item, L"SDARPart", name))
        return {};
    return GetPathExtension(name);
}

} // namespace

bool CVQISFieldCompareFileTypeImpl::ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key)
{
    key = SISFieldSortKey();
    try {
        std::wstring extension = ExtensionOf(item);
        for (wchar_t& c : extension)
            c = FoldCase(c);
        // The text is folded beforehand, so keys can be compared as they are.
        key = {1, std::move(extension)};
    } catch (const CVQError&) {
        key = SISFieldSortKey();
    }
    return true;
}

int CVQISFieldCompareFileTypeImpl::Compare(const CVQISPtr& first, const CVQISPtr& second)
{
    try {
        return CompareNoCase(ExtensionOf(first), ExtensionOf(second));
    } catch (const CVQError&) {
        return 0;
    }
}
