/*
 * Makes a data-source description with GUID, version and the common vendor set; its name and
 * description stay as constructed.
 */
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

std::shared_ptr<CVQDataSourceInfoImpl> MakeDataSourceInfo(const GUID& guid, WORD version)
{
    auto info = std::make_shared<CVQDataSourceInfoImpl>();
    info->SetGUID(guid);
    info->SetVersion(version);
    info->SetVendor(kDataSourceVendor);
    return info;
}
