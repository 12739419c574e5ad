/*
 * Answers a request for a container with failure, emptying the caller's pointer first so no
 * earlier storage lingers there.
 */
#include "scan/accessors/CAccessorVirtImpl.h"

#include "model/access/CAccessorFactory.h"

namespace VQAcc {

CAccessorVirtImpl::CAccessorVirtImpl() : CVQCoreObjectBaseImpl<CAccessorI>(kAccVirt, 0x0100) {}

HRESULT CAccessorVirtImpl::OpenParentStorage(std::shared_ptr<CVQStorageI>& storage)
{
    storage.reset();
    return E_UNEXPECTED;
}

} // namespace VQAcc
