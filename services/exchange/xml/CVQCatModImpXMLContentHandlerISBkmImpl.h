#pragma once
// Reads the bookmark folders' section of the exchange file: its "is_data" (the folders'
// items) below the catalogue's bookmark folders' root, through an items handler pushed for
// it; then each "bookmark" puts the item the import made for its "id_is" into the folder
// made for its "id_folder". A bookmark naming an item or a folder the file did not give is
// left out (logged once). Pops itself off the reader at the end of its "catmodule".

#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISImpl.h"
#include "services/exchange/xml/SCatalogXMLImportState.h"

#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/xml/CSAXXMLReaderI.h"

#include <functional>
#include <memory>

class CVQCatModImpXMLContentHandlerISBkmImpl : public DORAVOD::CSAXContentHandlerI {
public:
    // Told of the items handler pushed for the folders (Discard after a failure).
    using ItemsHandlerSink = std::function<void(const std::shared_ptr<CVQCatModImpXMLContentHandlerISImpl>&)>;

    // CVQError when the catalogue has no bookmark folders.
    CVQCatModImpXMLContentHandlerISBkmImpl(CVQCatalogPtr catalog, DORAVOD::CSAXXMLReaderI& reader,
                                           std::shared_ptr<SCatalogXMLImportState> state, ItemsHandlerSink sink);

    HRESULT StartElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
                         const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes) override;
    HRESULT EndElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName) override;

private:
    void OnBookmark(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes);
    // The item is the bookmark folders' root or a folder below it.
    bool IsFolder(ULONGLONG id) const;

    CVQCatalogPtr m_catalog;
    DORAVOD::CSAXXMLReaderI& m_reader;
    std::shared_ptr<SCatalogXMLImportState> m_state;
    ItemsHandlerSink m_sink;
    std::shared_ptr<VQBkmFolders::CCatModuleI> m_bookmarks;
    ULONGLONG m_rootId = 0;
    bool m_unmappedLogged = false;
    std::wstring m_text;
};
