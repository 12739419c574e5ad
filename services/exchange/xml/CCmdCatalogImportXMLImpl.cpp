/*
 * Runs the import with the stored path and catalogue, reducing its HRESULT to true or false.
 */
#include "services/exchange/xml/CCmdCatalogImportXMLImpl.h"

#include "services/exchange/xml/CatalogXMLImport.h"

bool CCmdCatalogImportXMLImpl::Execute(const CVQUICntxPtr& /*uiContext*/)
{
    return SUCCEEDED(ImportCatalogXML(m_path, m_catalog));
}
