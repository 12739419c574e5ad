#pragma once
// Exports the bookmark-folders module: "is_data" with the folders' items (the bookmark
// folders' root first, breadth-first below it, as the items module's section), then
// "bookmarks" with one "bookmark" per item of a folder, by the folder's and the item's ids.

#include "services/exchange/xml/CVQCatModExpXMLBaseImpl.h"

class CVQCatModExpXMLISBkmImpl : public CVQCatModExpXMLBaseImpl {
public:
    // Whether the catalogue has bookmark folders (the section is left out otherwise).
    static bool HasFolders(const CVQCatalogPtr& catalog);

    HRESULT Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog) override;
    // The module gives no version of its own: the section's is 1.0.
    bool GetModuleInfo(const CVQCatalogPtr& catalog, GUID& module, WORD& version) override;
    void GetModuleGUID(GUID& module) override;
};
