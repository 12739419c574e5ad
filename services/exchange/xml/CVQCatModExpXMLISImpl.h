#pragma once
// Exports the items module: "is_data" holding one "is" per item, the root item first and
// the others breadth-first below it (each parent's children in their order), each with its drivers and every attribute its groups
// describe (null ones as null="true", others as the base64 of their bytes).

#include "services/exchange/xml/CVQCatModExpXMLBaseImpl.h"

#include "model/item/CVQISI.h"

class CVQCatModExpXMLISImpl : public CVQCatModExpXMLBaseImpl {
public:
    // rootKind: the tree written, the discs' by default (the bookmark folders' for their
    // section).
    explicit CVQCatModExpXMLISImpl(UINT rootKind = CVQCatalog::kRootKindDiscs) : m_rootKind(rootKind) {}

    HRESULT Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog) override;
    void GetModuleGUID(GUID& module) override;
    // "is_data" with the tree, as Export writes it; throws CVQError.
    void WriteISData(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog);

private:
    void _ExportISTree(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog);
    void _ExportIS(DORAVOD::CXMLStreamWriter& writer, CVQISI& item);
    void _ExportISPDs(DORAVOD::CXMLStreamWriter& writer, CVQISI& item);
    void _ExportAttributes(DORAVOD::CXMLStreamWriter& writer, CVQISI& item);

    UINT m_rootKind;
    // Reused from item to item.
    std::vector<SAttrInfo> m_infos;
};
