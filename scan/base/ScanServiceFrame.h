#pragma once
// The frame every scan service's step runs in. With a log (the scan log when the scan
// logs, SScanParams::LogIfOn): "Entering: <operation>" before the step, its result and
// "Exiting: <operation>" after it. A CVQError thrown by the step is logged under the
// operation's name and its code answered; nothing else is caught.

#include "scan/base/FunctionRef.h"

#include "core/log/CRKLog.h"

namespace VQScan {

// operation: the qualified name, such as "CVQScanSvcCRCImpl::Process" (a literal).
HRESULT RunScanServiceStep(CRKLog* log, const wchar_t* operation, FunctionRef<HRESULT()> step);

} // namespace VQScan
