#pragma once
// The scan-log frame of a named task step: "Entering: <step>" and "Exiting: <step>", the
// step's notes, a caught error or unknown exception, and (for the steps that log it) the
// exit result. Writes nothing unless the scan logs.

#include "scan/base/SScanParams.h"
#include "scan/base/FunctionRef.h"

#include "core/errors/VQError.h"
#include "core/log/RKLogEnterFunction.h"

#include <functional>
#include <new>
#include <optional>

namespace VQScan {

// A step's body whose error (or unknown exception: E_FAIL) is logged under the step's name
// when the scan logs, without the entering and exiting lines.
inline HRESULT RunUntracedScanStep(const SScanParams& params, const wchar_t* operation,
                                   FunctionRef<HRESULT()> body)
{
    CRKLog* log = params.LogIfOn();
    try {
        return body();
    } catch (const CVQError& error) {
        if (log)
            log->LogVQError(operation, error);
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        if (log)
            log->LogGPF(operation);
        return E_FAIL;
    }
}

class CScanStepLog {
public:
    // operation: a literal; logExit: whether Exit writes the result.
    CScanStepLog(const SScanParams& params, const wchar_t* operation, bool logExit)
        : m_log(params.LogIfOn())
        , m_operation(operation)
        , m_logExit(logExit)
    {
        if (m_log)
            m_scope.emplace(*m_log, operation);
    }

    void Note(const wchar_t* text) const
    {
        if (m_log)
            m_log->LogEntry(4, text);
    }
    // Logs the error and leaves it, with the code answered, in the thread's last error, so
    // that whoever runs the step can say why it failed; its code (E_FAIL for a code that is
    // no failure).
    HRESULT Fail(const CVQError& error) const
    {
        if (m_log)
            m_log->LogVQError(m_operation, error);
        const HRESULT code = FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
        CVQErrorGlobal::Store(CVQError(code, error.GetDescription()));
        return code;
    }
    void GPF() const
    {
        if (m_log)
            m_log->LogGPF(m_operation);
    }
    HRESULT Exit(HRESULT result) const
    {
        if (m_log && m_logExit)
            m_log->LogExitResult(m_operation, result);
        return result;
    }
    // The step's body with its error logged and answered (an unknown exception: E_FAIL), and
    // the result logged on the way out.
    HRESULT Run(FunctionRef<HRESULT()> body) const
    {
        HRESULT result = E_FAIL;
        try {
            result = body();
        } catch (const CVQError& error) {
            result = Fail(error);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            GPF();
            result = E_FAIL;
        }
        return Exit(result);
    }

private:
    CRKLog* m_log;
    const wchar_t* m_operation;
    bool m_logExit;
    std::optional<RKLogEnterFunction> m_scope;
};

} // namespace VQScan
