/*
 * Runs the export with the stored path and catalogue, reducing its HRESULT to true or false.
 */
#include "services/exchange/xml/CCmdCatalogExportXMLImpl.h"

#include "services/exchange/xml/CatalogXMLExport.h"

bool CCmdCatalogExportXMLImpl::Execute(const CVQUICntxPtr& /*uiContext*/)
{
    return SUCCEEDED(ExportCatalogXML(m_path, m_catalog));
}
