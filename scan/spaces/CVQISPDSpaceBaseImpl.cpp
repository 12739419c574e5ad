/*
 * Builds the two lists an item's scan works from: the drivers that read it and the services that
 * run on it. The service list is made here from the whole pool less the excluded names, while
 * derived spaces pick the drivers with the protected helpers. Those helpers may simply throw a
 * CVQError, because a fill runs inside RunFill, which turns the error into the HRESULT the caller
 * gets.
 */
#include "scan/spaces/CVQISPDSpaceBaseImpl.h"

#include "model/coreobjects/CoreObjectPools.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/log/RKLogEnterFunction.h"

#include <memory>
#include <optional>
#include <utility>

CVQISPDSpaceBaseImpl::CVQISPDSpaceBaseImpl(std::wstring name, WORD version)
    : CVQCoreObjectBaseImpl<CVQISPDSpaceI>(std::move(name), version)
{
}

HRESULT CVQISPDSpaceBaseImpl::FillScanSvcArray(const VQScan::SScanQueueElement& element,
                                               const VQScan::SScanParams& params, std::vector<CVQScanSvcPtr>& services)
{
    (void)element;
    return RunFill(L"CVQISPDSpaceBaseImpl::FillScanSvcArray", params, [&] {
        services.clear();
        const CVQCoreObjectsPoolScanSvcImpl& pool = GetScanSvcPool();
        for (std::size_t i = 0, n = pool.GetCount(); i < n; ++i) {
            CVQScanSvcPtr service = pool.GetAt(i);
            if (m_excluded.empty() || !m_excluded.contains(service->GetName()))
                services.push_back(std::move(service));
        }
    });
}

void CVQISPDSpaceBaseImpl::ExcludeScanService(const std::wstring& name)
{
    m_excluded.insert(name);
}

void CVQISPDSpaceBaseImpl::ClearExcludedScanServices()
{
    m_excluded.clear();
}

HRESULT CVQISPDSpaceBaseImpl::RunFill(const wchar_t* operation, const VQScan::SScanParams& params,
                                      VQScan::FunctionRef<void()> fill)
{
    // A null operation turns off both the trace and the error entry; the error is still stored and
    // its code returned.
    CRKLog* log = operation ? params.LogIfOn() : nullptr;
    std::optional<RKLogEnterFunction> scope;
    if (log)
        scope.emplace(*log, operation);
    // Only a CVQError becomes a code; other exceptions pass to the caller. Whatever fill had
    // appended before the throw stays in the list.
    try {
        fill();
        return S_OK;
    } catch (const CVQError& e) {
        if (log)
            log->LogVQError(operation, e);
        return CVQErrorGlobal::Store(e);
    }
}

CVQISPDPtr CVQISPDSpaceBaseImpl::RequireDriver(const wchar_t* name)
{
    CVQISPDPtr driver = GetISPDPool().GetByName(name);
    VQVerifyNotNull(driver);
    return driver;
}

void CVQISPDSpaceBaseImpl::AppendAcceptingDriver(const std::wstring& fileName, std::vector<CVQISPDPtr>& drivers)
{
    CVQISPDPtr driver;
    // A name that no driver takes is a normal case: the list stays as it was and nothing is
    // raised.
    if (SUCCEEDED(GetISPDPool().FindForFile(fileName, driver)))
        drivers.push_back(std::move(driver));
}

CVQISPtr CVQISPDSpaceBaseImpl::GetElementIS(const VQScan::SScanQueueElement& element)
{
    VQVerifyNotNull(element.task);
    CVQISPtr item;
    ThrowIfFailed(element.task->GetIS(item));
    VQVerifyNotNull(item);
    return item;
}
