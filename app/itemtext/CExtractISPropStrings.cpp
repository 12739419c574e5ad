/*
 * Turns item attributes into labelled text rows. GetISPropString does the lookup and fills the
 * cache, AppendISPropString adds its result to a list, and AppendISKindPropStrings chooses the
 * attributes by the item's driver. Dimensions bypass the cache, since they join two attribute
 * texts under one label.
 */
#include "app/itemtext/CExtractISPropStrings.h"

#include "core/resources/VQResources.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/collections/ISDriverLookups.h"
#include "model/displayfields/FieldTextGenCreators.h"
#include "model/helpers/ISAttrHelpers.h"

namespace QBUI {

namespace {

constexpr UINT kDimensionsLabelId = 561;
constexpr UINT kEmptyValueId = 10022;
constexpr UINT kCategoriesNameId = 317;

} // namespace

CExtractISPropStrings::CExtractISPropStrings()
    : m_dimensionsLabel(LoadResStringOrThrow(kDimensionsLabelId)), m_emptyValue(LoadResStringOrThrow(kEmptyValueId))
{
    // The categories row has its own generator and label. Seeding it means the lookup always finds
    // this name in the cache and never asks the registry for it.
    m_cache.emplace(L"SDACtg", SEntry{CreateFieldTextGenISCtg(), LoadResStringOrThrow(kCategoriesNameId)});
}

bool CExtractISPropStrings::GetISPropString(const CVQISPtr& item, const std::wstring& attrName, SISPropString& row)
{
    auto it = m_cache.find(attrName);
    if (it == m_cache.end()) {
        SAttrInfo info;
        // The registry is asked only on a cache miss. A failure returns before anything is stored
        // or the row is written, so the same name is looked up again next time.
        if (!GetAttrInfoRegistry().GetAttrInfo(attrName, &info))
            return false;
        // An attribute registered without a display name gets an empty label, as a wide string
        // must not be built from a null pointer.
        SEntry entry{CreateFieldTextGenFmt(attrName), info.pszDisplayName ? info.pszDisplayName : L""};
        it = m_cache.emplace(attrName, std::move(entry)).first;
    }
    row.name = it->second.displayName;
    row.value = it->second.generator->GetText(item);
    if (row.value.empty())
        row.value = m_emptyValue;
    return true;
}

bool CExtractISPropStrings::AppendISPropString(const CVQISPtr& item, const std::wstring& attrName,
                                               SISPropStringArray& rows)
{
    // The row is filled locally first, so an unknown attribute leaves the list unchanged.
    SISPropString row;
    if (!GetISPropString(item, attrName, row))
        return false;
    rows.push_back(std::move(row));
    return true;
}

void CExtractISPropStrings::AppendISDimensions(const CVQISPtr& item, const wchar_t* widthAttr,
                                               const wchar_t* heightAttr, SISPropStringArray& rows)
{
    const std::wstring width = GetISAttrText(item, widthAttr);
    const std::wstring height = GetISAttrText(item, heightAttr);
    // Half a size is not shown: 1920 and 1080 give "1920x1080", but 1920 with no height adds no
    // row, not even one with the empty-value text.
    if (width.empty() || height.empty())
        return;
    rows.push_back({m_dimensionsLabel, width + L"x" + height});
}

void CExtractISPropStrings::AppendISKindPropStrings(const CVQISPtr& item, SISPropStringArray& rows)
{
    // The first matching driver wins, so an item gets the rows of one kind only. Results of the
    // appends are ignored on purpose: an unregistered attribute drops its own row and the rest
    // still follow.
    if (ItemHasDriver(item, L"DrvCDATrack") || ItemHasDriver(item, L"DrvMp3")) {
        for (const wchar_t* attr : {L"MpTitle", L"MpAlb", L"MpArt", L"MpLen", L"MpBtr"})
            AppendISPropString(item, attr, rows);
    } else if (ItemHasDriver(item, L"DrvDSVid")) {
        AppendISPropString(item, L"VidLen", rows);
        AppendISDimensions(item, L"ImgX", L"ImgY", rows);
    } else if (ItemHasDriver(item, L"DrvImg")) {
        AppendISDimensions(item, L"ImgX", L"ImgY", rows);
        AppendISPropString(item, L"ImgBPP", rows);
    }
}

} // namespace QBUI
