#include "scan/tasks/CScanTaskUpdBaseImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/FSItemStatus.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "scan/base/CScanStat.h"
#include "scan/tasks/CScanTaskAddUpdateOpImpl.h"
#include "scan/tasks/ScanTaskLog.h"
#include "scan/tasks/CUpdateVanished.h"

#include "catalog/catalog/CVQCatalog.h"

#include "model/attributes/CVQISAttrDate.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISTreeHelpers.h"

#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <ctime>
#include <map>
#include <unordered_set>

#include <utility>

#include <sys/stat.h>

namespace VQScan {
namespace {

// The change bit of an item's drivers (the bit of their column in the item's row).
constexpr UINT kDirtyDrivers = 0x80;

} // namespace

bool IsElementNotFound(HRESULT hr)
{
    return hr == VQ_E_STG_ELEMENT_NOT_FOUND || hr == static_cast<HRESULT>(0x80070002) ||
           hr == static_cast<HRESULT>(0x80070003) || hr == qbwin::HResultFromErrno(ENOENT);
}

CScanTaskUpdBaseImpl::CScanTaskUpdBaseImpl(std::uint64_t itemId, std::wstring name, LONG flags, const SLists& lists)
    : m_itemId(itemId)
    , m_name(std::move(name))
    , m_flags(flags)
    , m_lists(lists)
{
}

HRESULT CScanTaskUpdBaseImpl::GetIS(CVQISPtr& item)
{
    return _AnswerIS(m_item, item);
}

HRESULT CScanTaskUpdBaseImpl::Execute(const SScanQueueElement& element, CScanTaskQueue& queue, const SScanParams& params)
{
    CScanStepLog step(params, L"VQScan::CScanTaskUpdBaseImpl::Execute", true);
    HRESULT result = E_FAIL;
    try {
        VQVerifyNotNull(params.catalog);
        const CVQCatModuleISPtr module = params.catalog->GetISModule();
        VQVerifyNotNull(module);
        CVQISPtr loaded;
        result = module->GetIS(m_itemId, loaded);
        if (SUCCEEDED(result))
            m_item = std::dynamic_pointer_cast<CVQISImpl>(loaded);
        _ShowCurrentPath(element, params, m_name);
        _LogCurrentPath(element, params, L"updating file: ", m_name);

        SElementInfoEx info;
        HRESULT found = S_OK;
        // An element that cannot be reached is asked about; retry looks again.
        const HRESULT reached = _InitWithRetry(params, [&] {
            found = _GetPhysicalInfo(element, info);
            return found;
        });
        if (found == S_OK) {
            m_kindChanged = _IsKindChanged(info);
            if (m_kindChanged || _IsChanged(info))
                result = _Update(element, queue, params);
        } else if (found == S_FALSE) {
            result = _RemoveVanished(m_item ? m_item->GetParentID() : 0, {m_itemId}, module);
        } else {
            // Skipped: the item stays as it is; abort ends the update.
            result = reached;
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

HRESULT CScanTaskUpdBaseImpl::_GetPhysicalInfo(const SScanQueueElement& element, SElementInfoEx& info)
{
    try {
        VQAcc::CAccessorPtr accessor;
        std::shared_ptr<CVQStorageI> container;
        const HRESULT hr = GetScanContainer(element, accessor, container);
        if (IsElementNotFound(hr))
            return S_FALSE;
        ThrowIfFailed(hr);
        info = SElementInfoEx();
        m_onDisk = false;
        if (m_name.empty())
            return S_OK;
        VQVerifyNotNull(container);
        // The scan described an entry on disk without following a link; a status that follows
        // it would differ from the stored one on every update.
        std::wstring path;
        if (SUCCEEDED(GetISFullPathDirect(element, nullptr, path))) {
            SFSItemStatus status;
            const HRESULT read = ReadFSItemStatus(path, status);
            if (IsElementNotFound(read) || read == qbwin::HResultFromErrno(ENOTDIR))
                return S_FALSE;
            ThrowIfFailed(read);
            const bool folder = S_ISDIR(status.mode);
            info.name = m_name;
            info.kind = folder ? VQSTG_ELEM_STORAGE : VQSTG_ELEM_FILE;
            info.size = folder ? 0 : static_cast<LONGLONG>(status.size);
            info.lastWriteTime = status.lastWriteTime;
            m_onDisk = true;
            return S_OK;
        }
        return container->GetElementInfo(m_name, VQSTG_INFO_SIZE | VQSTG_INFO_LAST_WRITE_TIME, &info) ? S_OK : S_FALSE;
    } catch (const CVQError& error) {
        CVQErrorGlobal::Store(error);
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
}

bool CScanTaskUpdBaseImpl::_IsKindChanged(const SElementInfoEx& info)
{
    // Only an entry read on disk is compared (a disc entry or root has no record), and only
    // with an item whose file or folder driver tells what it was.
    CVQISPDPtr storageDriver;
    if (!m_onDisk || !FindISPDOfLevel(m_item, kISPDLevelStorage, storageDriver))
        return false;
    return (info.kind == VQSTG_ELEM_STORAGE) != storageDriver->IsContainer();
}

bool CScanTaskUpdBaseImpl::_IsChanged(const SElementInfoEx& info)
{
    if (m_flags & kUpdateForceChanged)
        return true;
    // Containers are always descended into.
    if (IsContainerAtLevel(m_item, kISPDLevelStorage))
        return true;
    CVQISAttributePtr attr;
    const auto size = m_item->GetAttribute(L"FileSize", attr) ? std::dynamic_pointer_cast<CVQISAttrUInt64>(attr) : nullptr;
    if (!size || size->IsNull() || size->GetValue() != static_cast<std::uint64_t>(info.size))
        return true;
    // Without a modification date nothing shows that the file is the same.
    attr.reset();
    const auto date = m_item->GetAttribute(L"ModDate", attr) ? std::dynamic_pointer_cast<CVQISAttrDate>(attr) : nullptr;
    return !date || date->IsNull() || date->GetValue() != static_cast<std::int64_t>(info.lastWriteTime);
}

HRESULT CScanTaskUpdBaseImpl::_Update(const SScanQueueElement& element, CScanTaskQueue& queue,
                                      const SScanParams& params)
{
    // A write the catalogue refuses throws its words to Execute, which logs them and ends
    // the update with them: the update is rolled back, the kept attributes with it.
    bool rescanned = false;
    bool childrenChanged = false;
    HRESULT result = _InitFromSpace(m_item, params, [&](const CVQISPDSpacePtr& space) {
        return _InitScanCoreObjects(element, params, space);
    });
    // Skipped: the item keeps what it has; its children are not compared (with no
    // drivers none would be reported, and every child would look vanished).
    const bool ready = result == S_OK;
    if (ready && ((m_flags & kUpdateRescan) || m_kindChanged)) {
        std::vector<CVQISAttributePtr> kept;
        if (m_lists.keep) {
            for (const std::wstring& name : *m_lists.keep) {
                CVQISAttributePtr attr;
                if (m_item->GetAttribute(name, attr) && attr && !attr->IsNull())
                    kept.push_back(attr->Clone());
            }
        }
        result = _ResetISAttributes(params);
        if (SUCCEEDED(result))
            result = _ResetISRelatedData(params);
        if (SUCCEEDED(result))
            result = _RunPhaseWithRetry(
                element, queue, params, [&] { return _DoScanning(element, queue, params); },
                [&] { _DoPostProcessing(params, L"VQScan::CScanTaskUpdBaseImpl::_DoPostProcessing"); });
        // A kept attribute the item's new kind has no place for goes with the old kind.
        for (const CVQISAttributePtr& attr : kept)
            SetISAttributeIfTaken(m_item, attr);
        rescanned = true;
    }
    if (ready && SUCCEEDED(result)) {
        bool cancelled = false;
        const HRESULT children = _RunPhaseWithRetry(
            element, queue, params,
            [&] {
                const HRESULT hr = _DoChildrenScanning(element, queue, params);
                cancelled = hr == kPhaseCancelled;
                return hr;
            },
            nullptr);
        // Only a complete report is matched with the children: after a skip or a cancel
        // a child whose element was not reported is not gone.
        if (children == kPhaseDone && !cancelled)
            result = _MergeChildren(element, queue, params, childrenChanged);
        else if (FAILED(children))
            result = children;
    }
    if (params.status)
        params.status->AddFilesScanned(1);
    if ((rescanned || childrenChanged) && m_lists.changed)
        m_lists.changed->push_back(m_itemId);
    if (SUCCEEDED(result))
        PutISDateAttr(*m_item, L"SDAScanDate", static_cast<LONGLONG>(std::time(nullptr)));
    return result;
}

HRESULT CScanTaskUpdBaseImpl::_InitScanCoreObjects(const SScanQueueElement& element, const SScanParams& params,
                                                   const CVQISPDSpacePtr& space)
{
    return CScanStepLog(params, L"VQScan::CScanTaskUpdBaseImpl::_InitScanCoreObjects", true).Run([&] {
        const HRESULT result = _InitWithRetry(params, [&] {
            if (params.profile)
                params.profile->SelectSpace(space->GetName());
            HRESULT hr = space->FillISPDArray(element, params, m_drivers);
            if (SUCCEEDED(hr))
                hr = space->FillScanSvcArray(element, params, m_services);
            return hr;
        });
        // A space that declines the item leaves it as it is.
        return result == kScanSkipItem ? 1 : result;
    });
}

HRESULT CScanTaskUpdBaseImpl::_ResetISAttributes(const SScanParams& params)
{
    return CScanStepLog(params, L"VQScan::CScanTaskUpdBaseImpl::_ResetISAttributes", true).Run([&] {
        const CVQCatModuleISPtr module = params.catalog->GetISModule();
        ThrowIfFailed(module->ResetISAttrs(m_item));
        const bool sameDrivers = m_item->GetISPDs() == m_drivers;
        m_item->ClearISPDs();
        _AttachDrivers(*m_item, m_drivers);
        // The drivers are stored apart from the attributes: an item that changed its kind
        // keeps its new drivers only when they are written too.
        if (!sameDrivers)
            module->SetISDirty(m_itemId, kDirtyDrivers);
        return S_OK;
    });
}

HRESULT CScanTaskUpdBaseImpl::_ResetISRelatedData(const SScanParams& params)
{
    CScanStepLog step(params, L"VQScan::CScanTaskUpdBaseImpl::_ResetISRelatedData", true);
    // No module keeping data of its own per item means there is nothing to clear.
    HRESULT result = S_OK;
    for (const CVQCatModuleClearDataPtr& module : params.clearDataModules) {
        result = module->ClearISData(m_itemId);
        if (FAILED(result))
            break;
    }
    return step.Exit(result);
}

HRESULT CScanTaskUpdBaseImpl::_DoScanning(const SScanQueueElement& element, CScanTaskQueue& queue,
                                          const SScanParams& params)
{
    return _RunPhases(element, queue, params, L"VQScan::CScanTaskUpdBaseImpl::_DoScanning", m_drivers, true, nullptr,
                      &m_services, kScanSvcModeUpdate);
}

HRESULT CScanTaskUpdBaseImpl::_DoChildrenScanning(const SScanQueueElement& element, CScanTaskQueue& queue,
                                                  const SScanParams& params)
{
    return _RunPhases(element, queue, params, L"VQScan::CScanTaskUpdBaseImpl::_DoChildrenScanning", m_drivers,
                      false, &m_nested, nullptr, kScanSvcModeUpdate);
}

HRESULT CScanTaskUpdBaseImpl::_MergeChildren(const SScanQueueElement& element, CScanTaskQueue& queue,
                                             const SScanParams& params, bool& childrenChanged)
{
    // An item that changed its kind takes the children of what it is now, whatever the flags.
    const bool addAndDelete = (m_flags & kUpdateAddAndDelete) || m_kindChanged;
    const CVQCatModuleISPtr module = params.catalog->GetISModule();
    // The children not matched yet, by relative part without regard to case; children
    // of one name keep their order, so the first of them is matched first.
    std::multimap<std::wstring, CVQISPtr, CStringLessNoCase> unmatched;
    std::vector<std::uint64_t> order;
    for (ULONGLONG id : m_item->GetChildIDs()) {
        CVQISPtr child;
        ThrowIfFailed(module->GetIS(id, child));
        unmatched.emplace(GetISPathPart(child), child);
        order.push_back(id);
    }
    for (const SNestedElementInfo& nested : m_nested) {
        const auto match = unmatched.find(nested.name);
        if (match != unmatched.end()) {
            _QueueUpdateChild(element, queue, match->second, match->first);
            unmatched.erase(match);
        } else if (addAndDelete) {
            _QueueAddChild(element, queue, nested);
            childrenChanged = true;
        }
    }
    m_nested.clear();
    if (addAndDelete && !unmatched.empty()) {
        std::unordered_set<std::uint64_t> left;
        for (const auto& entry : unmatched)
            left.insert(entry.second->GetID());
        std::vector<ULONGLONG> vanished;
        for (std::uint64_t id : order) {
            if (left.count(id))
                vanished.push_back(id);
        }
        ThrowIfFailed(_RemoveVanished(m_itemId, vanished, module));
        childrenChanged = true;
    }
    return S_OK;
}

HRESULT CScanTaskUpdBaseImpl::_RemoveVanished(ULONGLONG parentId, const std::vector<ULONGLONG>& ids,
                                              const CVQCatModuleISPtr& module)
{
    if (m_lists.vanished)
        return m_lists.vanished->Remove(parentId, ids, m_lists.deleted);
    const HRESULT hr = module->DeleteIS(ids);
    if (SUCCEEDED(hr) && m_lists.deleted)
        m_lists.deleted->insert(m_lists.deleted->end(), ids.begin(), ids.end());
    return hr;
}

void CScanTaskUpdBaseImpl::_QueueUpdateChild(const SScanQueueElement& element, CScanTaskQueue& queue,
                                             const CVQISPtr& child, const std::wstring& name)
{
    auto task = std::make_shared<CScanTaskUpdBaseImpl>(child->GetID(), name, m_flags, m_lists);
    SetTaskIds(*task, queue, GetParentId());
    SScanQueueElement childElement;
    InheritContexts(childElement, element, queue, task);
    VQVerify(queue.Push(std::move(childElement)));
}

void CScanTaskUpdBaseImpl::_QueueAddChild(const SScanQueueElement& element, CScanTaskQueue& queue,
                                          const SNestedElementInfo& nested)
{
    auto task = std::make_shared<CScanTaskAddUpdateOpImpl>(m_itemId, nested.name, nested.accessorCode, m_lists.added);
    SetTaskIds(*task, queue, GetId());
    SScanQueueElement childElement;
    InheritContexts(childElement, element, queue, task);
    VQVerify(queue.Push(std::move(childElement)));
}

} // namespace VQScan
