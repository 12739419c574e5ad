#pragma once
// The core-object interface of a scan service (checksums, descriptions, previews, full-text
// entries, audio-CD titles). The scanning library implements and calls it; the item model
// keeps these objects in their pool and finds them by name.
//
// A scan runs Process of every service of the item's scan space that the active profile
// enables, in pool order, after the item's drivers; Preprocess once per scan, before the
// first task, for the services that have that step.

#include "model/pluggable/CVQCoreObjectI.h"

#include <memory>

namespace VQScan {
struct SScanQueueElement;
class CScanTaskQueue;
struct SScanParams;
struct SScanRootInfo;
} // namespace VQScan

// Modes of Process and Preprocess.
inline constexpr LONG kScanSvcModeAdd = 0;
inline constexpr LONG kScanSvcModeUpdate = 1;

class CVQScanSvcI : public CVQCoreObjectI {
public:
    virtual bool HasPreprocess() = 0;
    // Every scan service answers true; nothing in the scan asks it.
    virtual bool IsScanService() = 0;
    // The item's step. The element carries the item's task and its contexts; a service may
    // push tasks into the queue. S_FALSE when there was nothing to do.
    virtual HRESULT Process(const VQScan::SScanQueueElement& element, VQScan::CScanTaskQueue& queue, LONG mode,
                            const VQScan::SScanParams& params) = 0;
    // The once-per-scan step, with the scan root.
    virtual HRESULT Preprocess(const VQScan::SScanRootInfo& root, LONG mode, const VQScan::SScanParams& params) = 0;
};

using CVQScanSvcPtr = std::shared_ptr<CVQScanSvcI>;
