#include "scan/tasks/CScanTaskAddBaseImpl.h"

#include "scan/profiles/CActiveProfile.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "scan/base/CScanStat.h"
#include "scan/tasks/ScanTaskLog.h"

#include "catalog/catalog/CVQCatalog.h"

#include "model/attributes/CVQISAttrBLOB.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISTreeHelpers.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

#include <utility>

namespace VQScan {
namespace {

// The item flags of a new scanned item: child list, attribute data and parent id present.
constexpr DWORD kNewScannedItemFlags = 0x46;

} // namespace

CScanTaskAddBaseImpl::CScanTaskAddBaseImpl(std::uint64_t parentId, std::wstring relativePart, std::wstring accessorCode)
    : m_parentItemId(parentId)
    , m_accessorCode(std::move(accessorCode))
    , m_relativePart(std::move(relativePart))
{
}

HRESULT CScanTaskAddBaseImpl::GetIS(CVQISPtr& item)
{
    return _AnswerIS(m_item, item);
}

HRESULT CScanTaskAddBaseImpl::Execute(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params)
{
    static constexpr const wchar_t* kOperation = L"VQScan::CScanTaskAddBaseImpl::Execute";
    CScanStepLog step(params, kOperation, true);
    HRESULT result = E_FAIL;
    try {
        result = _CreateEntryIS(params);
        _ShowCurrentPath(element, params, m_relativePart);
        _LogCurrentPath(element, params, L"scanning file: ", m_relativePart);
        if (SUCCEEDED(result))
            result = _InitFromSpace(
                m_item, params,
                [&](const CVQISPDSpacePtr& space) {
                    m_space = space;
                    return _InitScanCoreObjects(element, params, space);
                },
                m_accessorCode.empty() ? m_parentSpace : nullptr);
        if (result == S_OK)
            result = _ScanEntryIS(element, queue, params);
        if (SUCCEEDED(result) && result != kScanSkipItem) {
            _QueueChildTasks(element, queue);
            if (params.status)
                params.status->AddFilesScanned(1);
        }
    } catch (const CVQError& error) {
        result = step.Fail(error);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        step.GPF();
    }
    return step.Exit(result);
}

HRESULT CScanTaskAddBaseImpl::_CreateEntryIS(const SScanParams& params)
{
    return RunUntracedScanStep(params, L"VQScan::CScanTaskAddBaseImpl::_CreateEntryIS", [&] {
        VQVerifyNotNull(params.catalog);
        const CVQCatModuleISPtr module = params.catalog->GetISModule();
        VQVerifyNotNull(module);
        CVQISPtr created;
        ThrowIfFailed(module->CreateIS(created));
        m_item = std::dynamic_pointer_cast<CVQISImpl>(created);
        VQVerifyNotNull(m_item);
        m_item->SetAccCode(m_accessorCode.empty() ? nullptr : m_accessorCode.c_str());
        SetISFlags(*m_item, kNewScannedItemFlags);
        PutISStringAttr(*m_item, L"SDARPart", m_relativePart);
        if (m_origin) {
            std::vector<BYTE> buffer;
            std::size_t size = 0;
            SaveBufSerializable(*m_origin, buffer, size);
            auto record = std::make_shared<CVQISAttrBLOB>(L"SDAInfOr");
            record->SetData(buffer.data(), static_cast<std::uint32_t>(size));
            VQVerify(m_item->PutAttribute(record));
        }
        if (m_parentItemId != 0) {
            CVQISPtr parent;
            ThrowIfFailed(module->GetIS(m_parentItemId, parent));
            VQVerify(parent->AddChild(m_item));
        }
        return S_OK;
    });
}

HRESULT CScanTaskAddBaseImpl::_InitScanCoreObjects(const SScanQueueElement& element, const SScanParams& params,
                                                   const CVQISPDSpacePtr& space)
{
    static constexpr const wchar_t* kOperation = L"VQScan::CScanTaskAddBaseImpl::_InitScanCoreObjects";
    return CScanStepLog(params, kOperation, true).Run([&] {
        return _InitWithRetry(params, [&] { return _InitScanCoreObjectsOnce(element, params, space); });
    });
}

HRESULT CScanTaskAddBaseImpl::_InitScanCoreObjectsOnce(const SScanQueueElement& element, const SScanParams& params,
                                                       const CVQISPDSpacePtr& space)
{
    if (params.profile)
        params.profile->SelectSpace(space->GetName());
    HRESULT result = space->FillISPDArray(element, params, m_drivers);
    if (SUCCEEDED(result) && result != kScanSkipItem)
        result = space->FillScanSvcArray(element, params, m_services);
    if (FAILED(result) || result == kScanSkipItem)
        return result;
    _AttachDrivers(*m_item, m_drivers);
    return S_OK;
}

HRESULT CScanTaskAddBaseImpl::_ScanEntryIS(const SScanQueueElement& element, CScanTaskQueue& queue,
                                           const SScanParams& params)
{
    return RunUntracedScanStep(params, L"VQScan::CScanTaskAddBaseImpl::_ScanEntryIS", [&] {
        return _RunPhaseWithRetry(
            element, queue, params, [&] { return _DoScanning(element, queue, params); },
            [&] { _DoPostProcessing(params, L"VQScan::CScanTaskAddBaseImpl::_DoPostProcessing"); });
    });
}

HRESULT CScanTaskAddBaseImpl::_DoScanning(const SScanQueueElement& element, CScanTaskQueue& queue,
                                          const SScanParams& params)
{
    return _RunPhases(element, queue, params, L"VQScan::CScanTaskAddBaseImpl::_DoScanning", m_drivers, true,
                      &m_nested, &m_services, kScanSvcModeAdd);
}

HRESULT CScanTaskAddBaseImpl::_DoScanningWithoutNested(const SScanQueueElement& element, CScanTaskQueue& queue,
                                                       const SScanParams& params, const wchar_t* operation)
{
    return _RunPhases(element, queue, params, operation, m_drivers, true, nullptr, &m_services, kScanSvcModeAdd);
}

CScanTaskPtr CScanTaskAddBaseImpl::CreateChildTask(std::uint64_t parentId, const std::wstring& relativePart,
                                                   const std::wstring& accessorCode)
{
    return std::make_shared<CScanTaskAddBaseImpl>(parentId, relativePart, accessorCode);
}

void CScanTaskAddBaseImpl::_QueueChildTasks(const SScanQueueElement& element, CScanTaskQueue& queue)
{
    for (const SNestedElementInfo& nested : m_nested) {
        CScanTaskPtr child = CreateChildTask(m_item->GetID(), nested.name, nested.accessorCode);
        if (nested.accessorCode.empty()) {
            if (auto* added = dynamic_cast<CScanTaskAddBaseImpl*>(child.get()))
                added->m_parentSpace = m_space;
        }
        SetChildTaskIds(*child, queue, GetId(), nested);
        SScanQueueElement childElement;
        InheritContexts(childElement, element, queue, child);
        if (nested.context)
            ReplaceOrAddContext(*childElement.contexts, nested.context, IID_CScanCntxContainerStorageHolder);
        VQVerify(queue.Push(std::move(childElement)));
    }
    m_nested.clear();
}

} // namespace VQScan
