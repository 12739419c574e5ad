#include "services/commands/profiles/CVQCommandScanProfileExportImpl.h"

#include "core/storage/CVQStorageFSImpl.h"

bool CVQCommandScanProfileExportImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CVQCommandI)
        out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    return static_cast<bool>(out);
}

bool CVQCommandScanProfileExportImpl::Execute(const CVQUICntxPtr&)
{
    std::shared_ptr<CVQStorageI> folder;
    if (FAILED(OpenStorageFS(m_folderPath, VQSTG_OPEN_ALWAYS, folder)) || !folder)
        return false;
    return CopyProfiles(*folder, true);
}
