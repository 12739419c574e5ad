#pragma once
// The base handler of an import: for each "catmodule" of a module it knows (items,
// categories, bookmark folders, notes) it pushes that module's handler onto the reader, which pops itself at the end
// of its section; a section of any other module is passed over.

#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISImpl.h"
#include "services/exchange/xml/SCatalogXMLImportState.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/xml/CSAXXMLReaderI.h"

#include <vector>

class CVQCatalogImpXMLContentHandlerRootImpl : public DORAVOD::CSAXContentHandlerI {
public:
    CVQCatalogImpXMLContentHandlerRootImpl(CVQCatalogPtr catalog, DORAVOD::CSAXXMLReaderI& reader);

    HRESULT StartElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
                         const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes) override;

    // The file should hold about count items: their id map is made that large at once.
    void ExpectItems(std::size_t count) { m_state->itemIds.Reserve(count); }
    // After a parse that stopped: every items handler deletes what it made and did not attach.
    void Discard();

private:
    CVQCatalogPtr m_catalog;
    DORAVOD::CSAXXMLReaderI& m_reader;
    std::shared_ptr<SCatalogXMLImportState> m_state;
    std::vector<std::shared_ptr<CVQCatModImpXMLContentHandlerISImpl>> m_itemHandlers;
};
