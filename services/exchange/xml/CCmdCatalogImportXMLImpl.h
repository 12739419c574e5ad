#pragma once
// The catalogue XML import command (see CCmdCatalogImpExpXMLBaseImpl).

#include "services/exchange/xml/CCmdCatalogImpExpXMLBaseImpl.h"

class CCmdCatalogImportXMLImpl : public CCmdCatalogImpExpXMLBaseImpl {
public:
    bool Execute(const CVQUICntxPtr& uiContext) override;
};
