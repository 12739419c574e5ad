/*
 * Asks the derived exporter for its GUID, finds that module in the catalogue and reads GUID and
 * version from the module's own information. Both outputs are written only after the last check.
 */
#include "services/exchange/xml/CVQCatModExpXMLBaseImpl.h"

bool CVQCatModExpXMLBaseImpl::GetModuleInfo(const CVQCatalogPtr& catalog, GUID& module, WORD& version)
{
    GUID guid;
    GetModuleGUID(guid);
    CVQCatModulePtr found;
    if (!catalog || !catalog->GetModule(guid, &found) || !found)
        return false;
    std::shared_ptr<CVQCatModuleInfoI> info;
    found->GetModuleInfo(info);
    if (!info)
        return false;
    module = info->GetModuleGUID();
    version = info->GetVersion();
    return true;
}
