#pragma once
// A catalogue module whose check reads only what is stored in the file: the check can run
// on a worker over a read-only connection of its own to the file as it is on disk, while
// the catalogue is in use (the check of a large catalogue takes seconds).

#include "catalog/module/CVQCatModuleRepairI.h"
#include "database/interfaces/CConnectionI.h"

#include <atomic>
#include <functional>

// {A0692978-C764-4C99-A5C6-B78F0818D924}
inline constexpr GUID IID_CVQCatModuleFileCheckI =
    qbwin::MakeGuid(0xA0692978, 0xC764, 0x4C99, {0xA5, 0xC6, 0xB7, 0x8F, 0x08, 0x18, 0xD9, 0x24});

class CVQCatModuleFileCheckI {
public:
    // The module's check over the connection given, answering as CheckModule does. It runs
    // on another thread: it holds nothing of the module. Once stop is set its answer is no
    // longer wanted: it ends soon (the connection's statements fail then too).
    using FileCheck = std::function<HRESULT(const RKDB::CConnectionPtr& connection, const std::atomic<bool>& stop,
                                            SRepairProblem& problem)>;

    virtual ~CVQCatModuleFileCheckI() = default;
    // On the catalogue's thread, before the worker starts. The worker sees what the file
    // holds on disk, not what the module still keeps or the open transaction changed: what
    // it finds is confirmed by CheckModule on the catalogue's thread before it counts.
    // Empty when the module's check cannot run on the worker this time: it stays with the
    // component check.
    virtual FileCheck PrepareFileCheck() = 0;
};

using CVQCatModuleFileCheckPtr = std::shared_ptr<CVQCatModuleFileCheckI>;
