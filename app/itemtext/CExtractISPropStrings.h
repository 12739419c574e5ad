#pragma once
// Turns chosen attributes of an item into (display name, value text) rows for the row
// tooltips and the report's preview rows. One object serves the whole program (the UI
// engine makes it): the text generator of each attribute is made on first use and kept.
// GUI thread only; the cache has no lock.

#include "app/itemtext/SISPropString.h"
#include "model/displayfields/CVQISFieldTextGenI.h"
#include "model/item/CVQISI.h"

#include <string>
#include <unordered_map>

namespace QBUI {

class CExtractISPropStrings {
public:
    // The texts of the dimensions row, the empty value and the categories row; a missing
    // string throws CVQRCError.
    CExtractISPropStrings();

    // False when the attribute is not registered (nothing is cached then). A registered
    // attribute the item lacks gives the empty-value text.
    bool GetISPropString(const CVQISPtr& item, const std::wstring& attrName, SISPropString& row);
    bool AppendISPropString(const CVQISPtr& item, const std::wstring& attrName, SISPropStringArray& rows);
    // The rows of the item's kind: audio (track or MP3), video or image; none for others.
    void AppendISKindPropStrings(const CVQISPtr& item, SISPropStringArray& rows);

    const std::wstring& GetEmptyValueText() const { return m_emptyValue; }
    // How many attributes have a generator (the seeded categories row included).
    std::size_t GetCachedCount() const { return m_cache.size(); }

private:
    struct SEntry {
        CVQISFieldTextGenPtr generator;
        std::wstring displayName;
    };

    // "W" + "x" + "H" from the two attributes; nothing when either text is empty.
    void AppendISDimensions(const CVQISPtr& item, const wchar_t* widthAttr, const wchar_t* heightAttr,
                            SISPropStringArray& rows);

    std::wstring m_dimensionsLabel;
    std::wstring m_emptyValue;
    std::unordered_map<std::wstring, SEntry> m_cache;
};

} // namespace QBUI
