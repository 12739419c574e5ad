/*
 * Wraps the base task's Execute for use during an update. The base makes and scans the item first;
 * only then does its id go into the shared list and its in-tree flag get set.
 */
#include "scan/tasks/CScanTaskAddUpdateOpImpl.h"

#include "scan/tasks/ScanTaskLog.h"

#include "model/helpers/ISTreeHelpers.h"

namespace VQScan {
namespace {

// The item belongs to the catalogue tree: its attribute events fire.
constexpr DWORD kInTreeFlag = 0x200;

} // namespace

CScanTaskAddUpdateOpImpl::CScanTaskAddUpdateOpImpl(std::uint64_t parentId, std::wstring relativePart,
                                                   std::wstring accessorCode, std::vector<std::uint64_t>* added)
    : CScanTaskAddBaseImpl(parentId, std::move(relativePart), std::move(accessorCode))
    , m_added(added)
{
}

HRESULT CScanTaskAddUpdateOpImpl::Execute(const SScanQueueElement& element, CScanTaskQueue& queue,
                                          const SScanParams& params)
{
    CScanStepLog step(params, L"VQScan::CScanTaskAddUpdateOpImpl::Execute", true);
    HRESULT result = CScanTaskAddBaseImpl::Execute(element, queue, params);
    try {
        CVQISPtr item;
        // kScanSkipItem is a success code (0x00860067 has no failure bit), so SUCCEEDED alone
        // would also list an item its space declined.
        if (SUCCEEDED(result) && result != kScanSkipItem && SUCCEEDED(GetIS(item))) {
            if (m_added)
                m_added->push_back(item->GetID());
            // Set only after the base has run, so the attributes filled by the scan come before
            // this flag.
            if (auto impl = std::dynamic_pointer_cast<CVQISImpl>(item))
                SetISFlags(*impl, kInTreeFlag);
        }
    } catch (const CVQError& error) {
        result = step.Fail(error);
    }
    return step.Exit(result);
}

CScanTaskAddBaseImpl::ChildTaskMaker CScanTaskAddUpdateOpImpl::GetChildTaskMaker() const
{
    // The init-capture copies the list pointer alone; capturing this instead would dangle once the
    // parent task is gone.
    return [added = m_added](std::uint64_t parentId, const std::wstring& relativePart,
                             const std::wstring& accessorCode) {
        return std::make_shared<CScanTaskAddUpdateOpImpl>(parentId, relativePart, accessorCode, added);
    };
}

} // namespace VQScan
