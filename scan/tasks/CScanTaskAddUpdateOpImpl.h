#pragma once
// An item added during an update (a new file in a known folder, or a path not catalogued
// yet): scanned as any added item, its id recorded in the update's added-ids list and made
// part of the catalogue tree at once (no final attach follows in an update). Its children
// are tasks of the same kind with the same list.

#include "scan/tasks/CScanTaskAddBaseImpl.h"

#include <vector>

namespace VQScan {

class CScanTaskAddUpdateOpImpl : public CScanTaskAddBaseImpl {
public:
    // added: the update's list, owned by its caller; it must outlive the task.
    CScanTaskAddUpdateOpImpl(std::uint64_t parentId, std::wstring relativePart, std::wstring accessorCode,
                             std::vector<std::uint64_t>* added);

    HRESULT Execute(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params) override;
    ChildTaskMaker GetChildTaskMaker() const override;

private:
    std::vector<std::uint64_t>* m_added;
};

} // namespace VQScan
