#pragma once
// One queued task with its scan contexts and the queue that owns it.

#include "scan/base/FSItemStatus.h"
#include "scan/queue/CScanCntxHolder.h"
#include "scan/queue/CScanTaskI.h"

#include "model/access/CAccessorI.h"

#include "core/files/CVQFileI.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VQScan {

class CScanTaskQueue;

// What one step of an element found out about its item, kept for the steps after it so
// that each element costs one path walk and one status call: the item's full path with the
// accessor that chose it (for that item only), and the status the scan space read of the
// entry at that path (taken once, by the driver that describes the entry: a step tried
// again reads the disk again), the entries of the item's folder that its driver listed, and
// an archive member's extracted file.
struct SScanElementMemo {
    CVQISPtr pathItem;
    std::wstring fullPath;
    VQAcc::CAccessorPtr accessor; // made when first asked for, if the path did not need it
    bool direct = false;          // the accessor reaches the medium directly
    std::wstring statusPath;
    std::optional<SFSItemStatus> status;
    // The names of the entries of the element's own folder, as its driver listed them.
    CVQISPtr listedItem;
    std::vector<std::wstring> listedNames;
    // The file of an archive member, extracted for its first reader and kept for the others.
    CVQISPtr openedItem;
    std::shared_ptr<CVQFileI> openedFile;
    std::shared_ptr<void> openedHolder;
};

// The memo of one element, made when a step of the element first asks for it: an element
// waiting in the queue holds none (a scan's queue holds every entry of the folders listed
// and not yet scanned, and a memo in each made the queue several times larger). A copy of
// the element copies the memo.
class CScanElementMemoSlot {
public:
    CScanElementMemoSlot() = default;
    CScanElementMemoSlot(const CScanElementMemoSlot& other)
        : m_memo(other.m_memo ? std::make_unique<SScanElementMemo>(*other.m_memo) : nullptr)
    {
    }
    CScanElementMemoSlot(CScanElementMemoSlot&&) noexcept = default;
    CScanElementMemoSlot& operator=(const CScanElementMemoSlot& other)
    {
        if (this != &other)
            m_memo = other.m_memo ? std::make_unique<SScanElementMemo>(*other.m_memo) : nullptr;
        return *this;
    }
    CScanElementMemoSlot& operator=(CScanElementMemoSlot&&) noexcept = default;
    ~CScanElementMemoSlot() = default;

    SScanElementMemo& Get()
    {
        if (!m_memo)
            m_memo = std::make_unique<SScanElementMemo>();
        return *m_memo;
    }

private:
    std::unique_ptr<SScanElementMemo> m_memo;
};

struct SScanQueueElement {
    CScanTaskPtr task;
    CScanCntxHolderPtr contexts;
    CScanTaskQueue* queue = nullptr; // the owner; a queue refuses elements of another
    mutable CScanElementMemoSlot memo{};
};

} // namespace VQScan
