#pragma once
// The task that adds one new item and scans it: the item gets its accessor code, its
// relative part ("SDARPart") and, at the top of a scan, its information origin; the item's
// scan space picks its drivers and scan services; the drivers fill its attributes and
// report the nested elements, the services do what the profile asks, the catalogue's
// scan-event modules are told, and the nested elements are queued at the back (so a tree is
// scanned breadth-first) as one run, each child's task made when its turn comes.

#include "scan/tasks/CScanTaskBaseImpl.h"

#include "model/coreobjects/CVQISPDSpaceI.h"
#include "model/item/CVQISImpl.h"

#include <functional>
#include <string>

namespace VQScan {

class CScanTaskAddBaseImpl : public CScanTaskBaseImpl {
public:
    // parentId 0: the scanner attaches the item itself.
    CScanTaskAddBaseImpl(std::uint64_t parentId, std::wstring relativePart, std::wstring accessorCode);

    HRESULT Execute(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params) override;
    HRESULT GetIS(CVQISPtr& item) override;
    void SetInfOrigin(const CVQInfOriginPtr& origin) override { m_origin = origin; }

    // kPhaseDone, kPhaseCancelled, or a failure (an unknown exception: the internal error).
    virtual HRESULT _DoScanning(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params);
    // What makes the task of a nested element of this task's item (parentId: the item's id).
    // It holds what the children's tasks share, never this task: the nested elements wait in
    // the queue, each made into its task when its turn comes.
    using ChildTaskMaker = std::function<CScanTaskPtr(std::uint64_t parentId, const std::wstring& relativePart,
                                                      const std::wstring& accessorCode)>;
    virtual ChildTaskMaker GetChildTaskMaker() const;

protected:
    // _DoScanning of the tasks whose items report no nested elements: drivers and services.
    HRESULT _DoScanningWithoutNested(const SScanQueueElement& element, CScanTaskQueue& queue,
                                     const SScanParams& params, const wchar_t* operation);

    std::vector<CVQISPDPtr> m_drivers;
    std::vector<CVQScanSvcPtr> m_services;
    NestedElementArray m_nested;

private:
    HRESULT _CreateEntryIS(const SScanParams& params);
    HRESULT _InitScanCoreObjects(const SScanQueueElement& element, const SScanParams& params,
                                 const CVQISPDSpacePtr& space);
    HRESULT _InitScanCoreObjectsOnce(const SScanQueueElement& element, const SScanParams& params,
                                     const CVQISPDSpacePtr& space);
    HRESULT _ScanEntryIS(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params);
    void _QueueChildTasks(const SScanQueueElement& element, CScanTaskQueue& queue);
    class CQueuedChildren;

    std::shared_ptr<CVQISImpl> m_item;
    // The space the item is scanned in, and the parent's, which an item without an
    // accessor code of its own shares (found once per folder, not by walking up the
    // tree for every item).
    CVQISPDSpacePtr m_space;
    CVQISPDSpacePtr m_parentSpace;
    CVQInfOriginPtr m_origin;
    std::uint64_t m_parentItemId;
    std::wstring m_accessorCode;
    std::wstring m_relativePart;
};

} // namespace VQScan
