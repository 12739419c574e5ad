/*
 * Hands a storage over the chosen folder to CopyProfiles, with the name check on because stream
 * names become file names here.
 */
#include "services/commands/profiles/CVQCommandScanProfileExportImpl.h"

#include "core/storage/CVQStorageFSImpl.h"

bool CVQCommandScanProfileExportImpl::Execute(const CVQUICntxPtr&)
{
    std::shared_ptr<CVQStorageI> folder;
    if (FAILED(OpenStorageFS(m_folderPath, VQSTG_OPEN_ALWAYS, folder)) || !folder)
        return false;
    return CopyProfiles(*folder, true);
}
