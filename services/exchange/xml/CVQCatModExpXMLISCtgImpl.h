#pragma once
// Exports the categories module: "categories" holding one "category" per category, nested
// as the tree, each with its name ("text") and its id ("id"), by which the items' category
// lists ("SDACtg") are matched when the file is imported.

#include "services/exchange/xml/CVQCatModExpXMLBaseImpl.h"

class CVQCatModExpXMLISCtgImpl : public CVQCatModExpXMLBaseImpl {
public:
    HRESULT Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog) override;
    void GetModuleGUID(GUID& module) override;
};
