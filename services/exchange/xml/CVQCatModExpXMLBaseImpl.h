#pragma once
// The exporters' common part: GetModuleInfo from the catalogue's module of the exporter's
// GUID.

#include "services/exchange/xml/CVQCatModExpXMLI.h"

class CVQCatModExpXMLBaseImpl : public CVQCatModExpXMLI {
public:
    bool GetModuleInfo(const CVQCatalogPtr& catalog, GUID& module, WORD& version) override;
};
