#pragma once
// Reads the categories section of the exchange file into the catalogue's category tree.
// A category that already exists under the same parent with the same name (case counts)
// is reused, so a shared name or a second import of the same file merges; the file's
// category ids are mapped to the catalogue's for the items' category lists. Pops itself
// off the reader at the end of "categories".

#include "services/exchange/xml/SCatalogXMLImportState.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/xml/CSAXXMLReaderI.h"
#include "model/categories/CVQCatModuleISCtgI.h"

#include <vector>

class CVQCatModImpXMLContentHandlerISCtgImpl : public DORAVOD::CSAXContentHandlerI {
public:
    // The reader is not owned; it must outlive the handler's use.
    CVQCatModImpXMLContentHandlerISCtgImpl(const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader,
                                           std::shared_ptr<SCatalogXMLImportState> state);

    HRESULT StartElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
                         const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes) override;
    HRESULT EndElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName) override;

private:
    void OnCategory(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes);

    DORAVOD::CSAXXMLReaderI& m_reader;
    CVQCatModuleISCtgPtr m_module;
    std::vector<CVQISCategoryPtr> m_stack; // the root category at the bottom
    std::shared_ptr<SCatalogXMLImportState> m_state;
    bool m_inside = false;
    bool m_allHaveIds = true;
};
