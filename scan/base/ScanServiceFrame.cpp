/*
 * Wraps a callable in log records and turns a thrown CVQError into a returned HRESULT.
 */
#include "scan/base/ScanServiceFrame.h"

#include "core/log/RKLogEnterFunction.h"

#include <optional>

namespace VQScan {

HRESULT RunScanServiceStep(CRKLog* log, const wchar_t* operation, FunctionRef<HRESULT()> step)
{
    std::optional<RKLogEnterFunction> scope;
    if (log)
        scope.emplace(*log, operation);
    HRESULT hr = E_FAIL;
    try {
        hr = step();
    } catch (const CVQError& error) {
        if (log)
            log->LogVQError(operation, error);
        // An error that carries a success code is answered with E_FAIL, so a step that threw it
        // cannot pass for one that worked.
        hr = FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
    if (log)
        log->LogExitResult(operation, hr);
    return hr;
}

} // namespace VQScan
