/*
 * Wraps a path processor built once from the two roots and shared with whoever asks for it.
 */
#include "scan/queue/CScanCntxEqualPathImpl.h"

#include <utility>

namespace VQScan {

CScanCntxEqualPathImpl::CScanCntxEqualPathImpl(std::wstring storedRoot, std::wstring substitutionRoot)
    : m_processor(std::make_shared<VQAcc::CStrProcSubstDiscPathImpl>(std::move(storedRoot), std::move(substitutionRoot)))
{
}

bool CScanCntxEqualPathImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid != IID_CScanCntxEqualPath)
        return false;
    // Needs an owning shared_ptr; the result must be cast back to this class.
    out = shared_from_this();
    return true;
}

} // namespace VQScan
