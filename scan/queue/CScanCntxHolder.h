#pragma once
// The scan contexts of one queued task, in order.

#include "scan/queue/CScanCntxI.h"

#include <memory>
#include <vector>

namespace VQScan {

class CScanCntxHolder {
public:
    std::vector<CScanCntxPtr> contexts;
};

using CScanCntxHolderPtr = std::shared_ptr<CScanCntxHolder>;

} // namespace VQScan
