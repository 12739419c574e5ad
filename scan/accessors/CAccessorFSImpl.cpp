/*
 * Works out where the item lies on the disk today and opens the storage around it. The path is
 * resolved again on each call, and a CVQError thrown on the way is stored globally and becomes
 * E_FAIL.
 */
#include "scan/accessors/CAccessorFSImpl.h"

#include "scan/accessors/ScanAccessors.h"

#include "model/access/ISPhysicalPath.h"

#include "core/errors/VQError.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "core/text/VQPathText.h"

namespace VQAcc {

CAccessorFSImpl::CAccessorFSImpl(std::wstring code, CVQISPtr item, CVQStrProcPtr processor)
    : CVQCoreObjectBaseImpl<CAccessorI>(std::move(code), 0x0100), m_item(std::move(item)),
      m_processor(std::move(processor))
{
}

bool CAccessorFSImpl::GetSeparator(std::wstring& separator)
{
    separator = std::wstring(1, kNativeSeparator);
    return true;
}

HRESULT CAccessorFSImpl::OpenParentStorage(std::shared_ptr<CVQStorageI>& storage)
{
    try {
        std::wstring path;
        HRESULT hr = GetProcessedPhysicalPath(m_item, m_processor, path);
        if (FAILED(hr))
            return hr;
        // A root has no parent to open, so it is opened itself and a separate success code says
        // so: mount point "/mnt/usb" opens "/mnt/usb", while "/mnt/usb/a.txt" opens its parent.
        if (IsDriveRootPath(path)) {
            hr = OpenStorageFS(path, VQSTG_OPEN_EXISTING, storage);
            return FAILED(hr) ? hr : VQ_S_ACC_STORAGE_IS_ITEM;
        }
        return OpenStorageFS(PathGetParent(path), VQSTG_OPEN_EXISTING, storage);
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}

} // namespace VQAcc
