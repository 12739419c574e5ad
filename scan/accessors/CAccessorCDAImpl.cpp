/*
 * Opens the track list of an audio CD as the container of a disc or track item. The item's
 * processed physical path leads to the drive, and the result code tells the caller whether the
 * storage is the item itself or its parent.
 */
#include "scan/accessors/CAccessorCDAImpl.h"
#include "scan/accessors/ScanAccessors.h"

#include "scan/cdaudio/CVQStorageCDAImpl.h"

#include "model/access/CAccessorFactory.h"
#include "model/access/ISPhysicalPath.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

namespace VQAcc {

CAccessorCDAImpl::CAccessorCDAImpl(CVQISPtr item, CVQStrProcPtr processor)
    : CVQCoreObjectBaseImpl<CAccessorI>(kAccCDA, 0x0100), m_item(std::move(item)), m_processor(std::move(processor))
{
}

bool CAccessorCDAImpl::GetSeparator(std::wstring& separator)
{
    separator = std::wstring(1, kNativeSeparator);
    return true;
}

HRESULT CAccessorCDAImpl::OpenParentStorage(std::shared_ptr<CVQStorageI>& storage)
{
    try {
        std::wstring path;
        HRESULT hr = GetProcessedPhysicalPath(m_item, m_processor, path);
        if (FAILED(hr))
            return hr;
        // The disc itself has no relative part: its path is the drive's.
        if (GetISStringAttr(m_item, L"SDARPart").empty()) {
            // A successful open is reported as VQ_S_ACC_STORAGE_IS_ITEM, so that callers such as
            // BindScanItemToDisk take the storage's own path instead of looking for a named
            // element.
            hr = CVQStorageCDAImpl::Open(path, storage);
            return FAILED(hr) ? hr : VQ_S_ACC_STORAGE_IS_ITEM;
        }
        // A track's path ends in its own name; cutting that off leaves the disc's path, which is
        // what gets opened.
        return CVQStorageCDAImpl::Open(PathGetParent(path), storage);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQAcc
