/*
 * Builds the window title and the selection texts of the status bar as plain strings, touching no
 * widget. A focused item's size comes as text straight from its attribute, while the sizes of
 * several items are read as numbers, summed and formatted once.
 */
#include "app/shell/frame/VQFrameTexts.h"

#include "app/core/VQISKindText.h"
#include "core/formatters/CPropFormatterFileSizeImpl.h"
#include "core/resources/VQResources.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "platform/win/Variant.h"

#include <cstdint>

namespace QBUI {

namespace {

const wchar_t* const kFileSizeAttr = L"FileSize";

// The item's size when it has one as a 64-bit count.
bool GetFileSize(const CVQISPtr& item, std::uint64_t& size)
{
    VARIANT value;
    VariantInit(&value);
    // A size held under another variant type counts as no size; the caller's variable is written
    // only when the answer is true.
    const bool found = GetISAttrVariant(item, kFileSizeAttr, &value) == S_OK && value.vt == VT_UI8;
    if (found)
        size = value.ullVal;
    VariantClear(&value);
    return found;
}

} // namespace

std::wstring MakeFrameTitle(const std::wstring& catalogName, const std::wstring& appName, bool modified)
{
    if (catalogName.empty())
        return appName;
    return catalogName + (modified ? L"* - " : L" - ") + appName + L" ";
}

std::wstring MakeFocusedItemPaneText(const CVQISPtr& item)
{
    std::wstring text = GetISDisplayName(item) + L" (" + GetISKindText(item) + L")";
    const std::wstring size = GetISAttrText(item, kFileSizeAttr);
    if (!size.empty())
        text += L", " + size;
    return text;
}

std::wstring MakeSelectionPaneText(const CVQISColEx& items)
{
    if (items.GetCount() < 2)
        return {};
    std::uint64_t total = 0;
    // Items without a size add nothing to the total but still count in the number shown: sizes
    // 100, 200 and none give 3 items and 300 bytes.
    for (const CVQISPtr& item : items) {
        std::uint64_t size = 0;
        if (GetFileSize(item, size))
            total += size;
    }
    std::wstring sizeText;
    MLHlpr::CPropFormatterFileSizeImpl().Format(total, sizeText);
    std::wstring text = FormatStringID(10041, std::to_wstring(items.GetCount()));
    if (!sizeText.empty())
        text += FormatStringID(10042, sizeText);
    return text;
}

} // namespace QBUI
