#pragma once
// The catalogue XML export command (see CCmdCatalogImpExpXMLBaseImpl).

#include "services/exchange/xml/CCmdCatalogImpExpXMLBaseImpl.h"

class CCmdCatalogExportXMLImpl : public CCmdCatalogImpExpXMLBaseImpl {
public:
    bool Execute(const CVQUICntxPtr& uiContext) override;
};
