/*
 * Builds one row's tooltip by joining three sources: the stored preview bytes, an icon used only
 * when those bytes fail to load, and HTML text put together from the item's name, type and
 * property rows. GetRowTooltip drives the work and rejects an empty item first, as its later steps
 * use the item unchecked. The catalogue and the show-id setting are callbacks asked anew for each
 * tooltip, so a newly opened catalogue or changed setting takes effect without rebuilding the
 * generator.
 */
#include "app/itemtext/CISTooltipTextGenerator.h"

#include "app/itemtext/ISImagePreview.h"
#include "core/text/VQHtmlText.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISNameHelpers.h"

namespace QBUI {

CISTooltipTextGenerator::CISTooltipTextGenerator(std::shared_ptr<CExtractISPropStrings> strings, CatalogSource catalog,
                                                 ShowIdSetting showId)
    : m_strings(std::move(strings)), m_catalog(std::move(catalog)), m_showId(std::move(showId))
{
}

bool CISTooltipTextGenerator::LoadTooltipThumbnail(const CVQISPtr& item, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CVQCatalogPtr catalog = m_catalog ? m_catalog() : nullptr;
    // The order matters: the item and the catalogue are tested before either is dereferenced.
    return item && catalog && ReadISImagePreview(*catalog, item->GetID(), bytes);
}

std::wstring CISTooltipTextGenerator::FormatPropertyTable(const CVQISPtr& item)
{
    SISPropStringArray rows;
    // These two rows are always present and come first; a failed lookup leaves the raw attribute
    // name as the label, with the empty-value text beside it.
    for (const wchar_t* attr : {L"SDADesc", L"SDACtg"}) {
        SISPropString row;
        if (m_strings->GetISPropString(item, attr, row))
            rows.push_back(std::move(row));
        else
            rows.push_back({attr, m_strings->GetEmptyValueText()});
    }
    m_strings->AppendISKindPropStrings(item, rows);
    std::wstring table = L"<table border=0>";
    for (const SISPropString& row : rows) {
        table += L"<tr><td align=left><b>" + EscapeHtmlText(row.name) + L"</b>:</td><td align=left>"
                 + EscapeHtmlText(row.value) + L"</td></tr>";
    }
    table += L"</table>";
    return table;
}

SRowTooltip CISTooltipTextGenerator::GetRowTooltip(const CVQISPtr& item)
{
    SRowTooltip tip;
    if (!item)
        return tip;
    // The icon is looked up only without a preview, and a lookup that throws falls back to the
    // generic file icon, so the tooltip still appears.
    if (!LoadTooltipThumbnail(item, tip.thumbnail)) {
        try {
            tip.icon = CISCtgIconHelper(item).GetIcon(CISCtgIconHelper::kLargeIcon);
        } catch (const CVQError&) {
            tip.icon = {CISCtgIconHelper::kGenericFileIcon, nullptr};
        }
    }
    std::wstring name = GetISDisplayName(item);
    // The suffix joins the name before escaping; id 42 gives "Name [ID: 42]".
    if (m_showId && m_showId())
        name += L" [ID: " + std::to_wstring(item->GetID()) + L"]";
    tip.html = L"<font color=#4C4C4C><b>" + EscapeHtmlText(name) + L"</b>&nbsp;&nbsp;("
               + EscapeHtmlText(GetISTypeName(item))
               + L")</font><br><hr color=#9AA7B7><table border=0 cellspacing=0 cellpadding=0><tr>"
                 L"<td width=34 align=center valign=top><img src=\""
               + std::wstring(kPictureName) + L"\" width=32 height=32></td><td width=2></td><td width=190>"
               + FormatPropertyTable(item) + L"</td></tr></table>";
    return tip;
}

} // namespace QBUI
