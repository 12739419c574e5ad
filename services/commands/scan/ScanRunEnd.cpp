/*
 * Brings each way a run can end, by an answer or by an exception, to one result code with an error
 * of the same code beside it when it failed. An empty function ends as E_POINTER.
 */
#include "services/commands/scan/ScanRunEnd.h"

#include <new>

SScanRunEnd RunScanWork(const std::function<HRESULT()>& run)
{
    SScanRunEnd end;
    try {
        end.result = run ? run() : E_POINTER;
        if (FAILED(end.result)) {
            // The last error is the thread's own: it is this run's only when it names its code.
            CVQError last = CVQErrorGlobal::Snapshot();
            if (last.GetCode() != end.result)
                last = CVQError(end.result, std::wstring());
            end.failure = std::move(last);
        }
    } catch (const CVQError& error) {
        // A thrown error can carry a success code; E_FAIL takes its place, or the run would count
        // as succeeded.
        end.result = FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
        end.failure = CVQError(end.result, error.GetDescription());
    } catch (const std::bad_alloc&) {
        end.result = E_OUTOFMEMORY;
        end.failure = CVQError(E_OUTOFMEMORY, std::wstring());
    } catch (...) {
        end.result = E_FAIL;
        end.failure = CVQError(E_FAIL, std::wstring());
    }
    return end;
}
