#pragma once
// One queued task with its scan contexts and the queue that owns it.

#include "scan/queue/CScanCntxHolder.h"
#include "scan/queue/CScanTaskI.h"

namespace VQScan {

class CScanTaskQueue;

struct SScanQueueElement {
    CScanTaskPtr task;
    CScanCntxHolderPtr contexts;
    CScanTaskQueue* queue = nullptr; // the owner; a queue refuses elements of another
};

} // namespace VQScan
