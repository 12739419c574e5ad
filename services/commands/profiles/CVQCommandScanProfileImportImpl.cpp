/*
 * Hands the catalogue's profile storage to CopyProfiles, without the file-name check. Opening that
 * storage can fail by code or by exception; both end as false, but only the exception is logged
 * here.
 */
#include "services/commands/profiles/CVQCommandScanProfileImportImpl.h"

#include "services/commands/profiles/CatalogScanProfiles.h"

#include "core/log/CRKLog.h"

bool CVQCommandScanProfileImportImpl::Execute(const CVQUICntxPtr&)
{
    try {
        VQVerifyNotNull(m_catalog);
        std::shared_ptr<CVQStorageI> profiles;
        if (FAILED(OpenCatalogScanProfiles(*m_catalog, profiles)) || !profiles)
            return false;
        return CopyProfiles(*profiles, false);
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQCommandScanProfileImportImpl::Execute", error);
        return false;
    }
}
