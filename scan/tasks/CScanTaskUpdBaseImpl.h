#pragma once
// The task that brings one catalogued item in line with its element as it is now: an item
// whose element is not found is deleted; an unchanged item is left alone; a changed one is
// rescanned (update flag 2; the attributes of the keep list survive) and its nested
// elements are matched with its children: known children get update tasks, new elements
// add-update tasks (flag 1), and children whose element is gone are deleted (flag 1).
// Only "not found" makes an item gone; an element that cannot be reached for another
// reason is a scan error put to the user, and nothing is deleted for it.
// An element that the file system reaches directly is described as its scan describes it
// (a link as itself). An element whose kind changed (a file that became a folder, or the
// other way round) is rescanned whatever the flags, and its children are matched as with
// flag 1, so that the item becomes what a new scan would make of it.
// Items that are gone go to the update's vanished items when it has them (they hold back
// what carries the user's notes or categories); their ids end in the deleted-ids list once
// deleted.

#include "scan/tasks/CScanTaskBaseImpl.h"

#include "model/coreobjects/CVQISPDSpaceI.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISImpl.h"

#include "core/storage/CVQStorageI.h"

#include <string>
#include <vector>

namespace VQScan {

class CUpdateVanished;

// Update flags.
inline constexpr LONG kUpdateAddAndDelete = 1; // add new elements, delete vanished children
inline constexpr LONG kUpdateRescan = 2;       // reset and rebuild the item's attributes and data
inline constexpr LONG kUpdateForceChanged = 4; // changed without looking at size and dates

// The codes by which a container says that an element is not there.
bool IsElementNotFound(HRESULT hr);

class CScanTaskUpdBaseImpl : public CScanTaskBaseImpl {
public:
    // The lists and the keep list are the caller's and must outlive the task.
    struct SLists {
        const std::vector<std::wstring>* keep = nullptr;
        std::vector<std::uint64_t>* deleted = nullptr;
        std::vector<std::uint64_t>* added = nullptr;
        std::vector<std::uint64_t>* changed = nullptr;
        // Where an item whose element is gone goes; null: it is deleted at once.
        CUpdateVanished* vanished = nullptr;
    };

    CScanTaskUpdBaseImpl(std::uint64_t itemId, std::wstring name, LONG flags, const SLists& lists);

    HRESULT Execute(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params) override;
    HRESULT GetIS(CVQISPtr& item) override;

private:
    // S_OK with the element's information (a disc entry or root: an empty record), S_FALSE
    // when the element is not found, another failure when it could not be reached.
    HRESULT _GetPhysicalInfo(const SScanQueueElement& element, SElementInfoEx& info);
    bool _IsChanged(const SElementInfoEx& info);
    // Whether the element is a folder while the item is not one, or the other way round.
    bool _IsKindChanged(const SElementInfoEx& info);
    // _Update and _MergeChildren throw what the catalogue refuses, with its words.
    HRESULT _Update(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params);
    HRESULT _InitScanCoreObjects(const SScanQueueElement& element, const SScanParams& params,
                                 const CVQISPDSpacePtr& space);
    HRESULT _ResetISAttributes(const SScanParams& params);
    HRESULT _ResetISRelatedData(const SScanParams& params);
    HRESULT _DoScanning(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params);
    HRESULT _DoChildrenScanning(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params);
    HRESULT _MergeChildren(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params,
                           bool& childrenChanged);
    // Items below parentId whose element is gone: deleted (and listed as deleted), or held
    // by the update's vanished items.
    HRESULT _RemoveVanished(ULONGLONG parentId, const std::vector<ULONGLONG>& ids, const CVQCatModuleISPtr& module);
    void _QueueUpdateChild(const SScanQueueElement& element, CScanTaskQueue& queue, const CVQISPtr& child,
                           const std::wstring& name);
    void _QueueAddChild(const SScanQueueElement& element, CScanTaskQueue& queue, const SNestedElementInfo& nested);

    std::uint64_t m_itemId;
    std::shared_ptr<CVQISImpl> m_item;
    std::wstring m_name;
    std::vector<CVQISPDPtr> m_drivers;
    std::vector<CVQScanSvcPtr> m_services;
    NestedElementArray m_nested;
    LONG m_flags;
    SLists m_lists;
    bool m_onDisk = false; // the element was described by its status on disk
    bool m_kindChanged = false;
};

} // namespace VQScan
