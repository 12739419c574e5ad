#pragma once
// The tooltip of an item row: a rich-text page with the item's name (and id when the
// settings ask for it), its type, a 32-pixel picture (its stored picture preview, else its
// large icon) and a table of its description, categories and kind-specific properties.
//
// Every text that comes from the catalogue is escaped, and the page names its picture only
// as kPictureName: the window that shows it hands the picture to its text document in
// memory and loads nothing else (no file, no network). One generator serves the program
// (the UI engine makes it over its property strings). GUI thread only.

#include "app/itemtext/CExtractISPropStrings.h"
#include "catalog/catalog/CVQCatalog.h"
#include "model/categories/CISCtgIconHelper.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QBUI {

struct SRowTooltip {
    std::wstring html;
    // The stored picture preview (a JPEG, at most kMaxPreviewBytes); empty when there is none.
    // The window shows it fitted into 32 pixels, else the icon.
    std::vector<BYTE> thumbnail;
    SISIcon icon;
};

class CISTooltipTextGenerator {
public:
    // The name the page gives its picture.
    static constexpr const wchar_t* kPictureName = L"qbtip:picture";

    using CatalogSource = std::function<CVQCatalogPtr()>;
    using ShowIdSetting = std::function<bool()>;

    // catalog: the open catalogue (empty when none); showId: the "DisplayISIDTip" setting.
    CISTooltipTextGenerator(std::shared_ptr<CExtractISPropStrings> strings, CatalogSource catalog, ShowIdSetting showId);

    // An empty page for an empty item.
    SRowTooltip GetRowTooltip(const CVQISPtr& item);
    std::wstring GetRowTooltipHtml(const CVQISPtr& item) { return GetRowTooltip(item).html; }
    // The rows of description, categories and the item's kind, as an escaped table.
    std::wstring FormatPropertyTable(const CVQISPtr& item);
    // The item's stored picture preview; false when there is none to show.
    bool LoadTooltipThumbnail(const CVQISPtr& item, std::vector<BYTE>& bytes);

    const std::shared_ptr<CExtractISPropStrings>& GetPropStrings() const { return m_strings; }

private:
    std::shared_ptr<CExtractISPropStrings> m_strings;
    CatalogSource m_catalog;
    ShowIdSetting m_showId;
};

} // namespace QBUI
