#pragma once
// A scan task: one item to add or update. Tasks never call each other; they run from the
// task queue, and each pushes the tasks of its children at the back.

#include "model/item/CVQISI.h"
#include "model/origins/CVQInfOriginI.h"

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>

namespace VQScan {

class CScanTaskQueue;
struct SScanQueueElement;
struct SScanParams;

class CScanTaskI {
public:
    virtual ~CScanTaskI() = default;
    virtual HRESULT Execute(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params) = 0;
    // The task's own id and the id of the task that queued it (0 for a task started by
    // the scanner itself).
    virtual std::uint64_t GetId() const = 0;
    virtual std::uint64_t GetParentId() const = 0;
    virtual void SetId(std::uint64_t id) = 0;
    virtual void SetParentId(std::uint64_t id) = 0;
    // E_FAIL while the task has no item yet.
    virtual HRESULT GetIS(CVQISPtr& item) = 0;
    // The information origin that a nested element brings for its own scan root.
    virtual void SetInfOrigin(const CVQInfOriginPtr& origin) = 0;
};

using CScanTaskPtr = std::shared_ptr<CScanTaskI>;

} // namespace VQScan
