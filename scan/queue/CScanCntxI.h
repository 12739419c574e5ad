#pragma once
// A scan context: a small object that a task leaves for the tasks below it (the place a
// stored disc path is found now, the open container of a folder or an archive, ...).

#include "core/errors/VQError.h"

#include <memory>

namespace VQScan {

class CScanCntxI : public CVQQIntI {
public:
    // Whether the children's tasks take the context over from their parent's element;
    // a context that is not inherited reaches only the elements it is put into.
    virtual bool IsInheritedByChildren() const = 0;
};

using CScanCntxPtr = std::shared_ptr<CScanCntxI>;

} // namespace VQScan
