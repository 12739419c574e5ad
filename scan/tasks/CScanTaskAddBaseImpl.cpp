/*
 * Scans one newly found item and queues what was found inside it. Execute creates the item, finds
 * its space, lets that space fill the drivers and services, runs the scan phases and then hands
 * the nested elements to the queue. The steps share m_item, m_space, m_drivers, m_services and
 * m_nested, and later steps read what earlier ones left, so their order matters. Children do not
 * become tasks at once: CQueuedChildren keeps their data compactly and makes each task on request,
 * by default another CScanTaskAddBaseImpl.
 */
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

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace VQScan {
namespace {

// The item flags of a new scanned item: child list, attribute data and parent id present.
constexpr DWORD kNewScannedItemFlags = 0x46;

} // namespace

// A parent id of 0 makes an item that is attached to no parent. An empty accessor code means that
// the space comes from m_parentSpace, which CQueuedChildren sets after construction.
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
        // The path is shown and logged before the result is tested, so an item that could not be
        // created is still named.
        _ShowCurrentPath(element, params, m_relativePart);
        _LogCurrentPath(element, params, L"scanning file: ", m_relativePart);
        if (SUCCEEDED(result))
            result = _InitFromSpace(
                m_item, params,
                [&](const CVQISPDSpacePtr& space) {
                    // Kept for the children: CQueuedChildren copies m_space so that a child
                    // without an accessor code can be scanned in it.
                    m_space = space;
                    return _InitScanCoreObjects(element, params, space);
                },
                m_accessorCode.empty() ? m_parentSpace : nullptr);
        // Exactly S_OK is needed here, as kScanSkipItem must not lead to a scan. A skipped item
        // therefore queues no children and is not counted either.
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
        // Running out of memory is passed to the caller instead of being turned into the result of
        // this one item.
        throw;
    } catch (...) {
        step.GPF();
    }
    return step.Exit(result);
}

// The item gets its accessor code, flags, relative part and origin first and is attached to its
// parent last, so a parent never receives a half-filled child.
HRESULT CScanTaskAddBaseImpl::_CreateEntryIS(const SScanParams& params)
{
    return RunUntracedScanStep(params, L"VQScan::CScanTaskAddBaseImpl::_CreateEntryIS", [&] {
        VQVerifyNotNull(params.catalog);
        const CVQCatModuleISPtr module = params.catalog->GetISModule();
        VQVerifyNotNull(module);
        CVQISPtr created;
        ThrowIfFailed(module->CreateIS(created));
        // The later steps work on the concrete class, so an item of another implementation ends in
        // the null check below.
        m_item = std::dynamic_pointer_cast<CVQISImpl>(created);
        VQVerifyNotNull(m_item);
        // Null, not an empty string, marks an item that has no accessor code of its own.
        m_item->SetAccCode(m_accessorCode.empty() ? nullptr : m_accessorCode.c_str());
        SetISFlags(*m_item, kNewScannedItemFlags);
        PutISStringAttr(*m_item, L"SDARPart", m_relativePart);
        if (m_origin) {
            std::vector<BYTE> buffer;
            std::size_t size = 0;
            SaveBufSerializable(*m_origin, buffer, size);
            auto record = std::make_shared<CVQISAttrBLOB>(L"SDAInfOr");
            // The blob takes the byte count reported by SaveBufSerializable, not the buffer's own
            // size.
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

// One attempt, which _InitWithRetry may repeat. Repeating works because the fills clear their
// lists first, as the base FillScanSvcArray does, so a second attempt does not double the entries.
HRESULT CScanTaskAddBaseImpl::_InitScanCoreObjectsOnce(const SScanQueueElement& element, const SScanParams& params,
                                                       const CVQISPDSpacePtr& space)
{
    if (params.profile)
        params.profile->SelectSpace(space->GetName());
    HRESULT result = space->FillISPDArray(element, params, m_drivers);
    if (SUCCEEDED(result) && result != kScanSkipItem)
        result = space->FillScanSvcArray(element, params, m_services);
    // Drivers are attached only once both lists are filled. Failures and kScanSkipItem go back
    // unchanged, while any other success code becomes S_OK, the one value on which Execute goes on
    // to scan.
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
    // m_nested is handed over to collect the elements that _QueueChildTasks queues later;
    // _DoScanningWithoutNested passes null in its place and leaves m_nested alone.
    return _RunPhases(element, queue, params, L"VQScan::CScanTaskAddBaseImpl::_DoScanning", m_drivers, true,
                      &m_nested, &m_services, kScanSvcModeAdd);
}

HRESULT CScanTaskAddBaseImpl::_DoScanningWithoutNested(const SScanQueueElement& element, CScanTaskQueue& queue,
                                                       const SScanParams& params, const wchar_t* operation)
{
    return _RunPhases(element, queue, params, operation, m_drivers, true, nullptr, &m_services, kScanSvcModeAdd);
}

CScanTaskAddBaseImpl::ChildTaskMaker CScanTaskAddBaseImpl::GetChildTaskMaker() const
{
    // The function captures nothing, so CQueuedChildren can keep and call it after this task is
    // gone.
    return [](std::uint64_t parentId, const std::wstring& relativePart, const std::wstring& accessorCode) {
        return std::make_shared<CScanTaskAddBaseImpl>(parentId, relativePart, accessorCode);
    };
}

// The nested elements of one task's item, waiting in the queue: their names one after the
// other in one string, and what the others share (accessor code, origin, context) once for
// each stretch of siblings that shares it. Each child's task is made when the child comes
// to the front, with the contexts that the parent's element passes on.
class CScanTaskAddBaseImpl::CQueuedChildren : public CScanQueuedChildrenI {
public:
    // Copies all it needs and keeps no reference to the parent task, its element or the nested
    // array, which _QueueChildTasks clears right afterwards. The parent's m_item must already
    // exist, as its id is read here.
    CQueuedChildren(const CScanTaskAddBaseImpl& parent, const SScanQueueElement& parentElement,
                    const NestedElementArray& nested)
        : m_maker(parent.GetChildTaskMaker())
        , m_parentSpace(parent.m_space)
        , m_parentItemId(parent.m_item->GetID())
        , m_parentTaskId(parent.GetId())
    {
        if (parentElement.contexts) {
            for (const CScanCntxPtr& context : parentElement.contexts->contexts) {
                if (context && context->IsInheritedByChildren())
                    m_inherited.push_back(context);
            }
        }
        std::size_t length = 0;
        for (const SNestedElementInfo& info : nested)
            length += info.name.size();
        // The ends are stored in 32 bits; checking the total length first keeps the casts below
        // from cutting off a value.
        VQVerify(length <= UINT32_MAX);
        m_names.reserve(length);
        m_ends.reserve(nested.size());
        for (std::size_t i = 0; i < nested.size(); ++i) {
            const SNestedElementInfo& info = nested[i];
            m_names += info.name;
            // Names "a", "bc" and "d" give m_names "abcd" and m_ends 1, 3, 4. If only "d" has a
            // different origin, m_shared gets two stretches, starting at 0 and 2.
            m_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
            if (m_shared.empty() || m_shared.back().accessorCode != info.accessorCode ||
                m_shared.back().origin != info.origin || m_shared.back().context != info.context)
                m_shared.push_back(SShared{i, info.accessorCode, info.origin, info.context});
        }
    }

    std::size_t GetCount() const override { return m_ends.size(); }

    void MakeElement(std::size_t index, std::uint64_t id, CScanTaskQueue& queue, SScanQueueElement& element) override
    {
        VQVerify(index < m_ends.size());
        // Finds the first stretch that starts after index; the one before it holds the child. With
        // stretches at 0 and 2, index 1 gives the first and index 2 the second. The first stretch
        // starts at 0, so there is always one to step back to.
        const auto after = std::upper_bound(m_shared.begin(), m_shared.end(), index,
                                            [](std::size_t at, const SShared& shared) { return at < shared.from; });
        const SShared& shared = *std::prev(after);
        // A name starts where the previous one ends: with ends 1, 3, 4, index 1 starts at 1 and
        // has 3 - 1 = 2 characters.
        const std::size_t from = index == 0 ? 0 : m_ends[index - 1];
        CScanTaskPtr child =
            m_maker(m_parentItemId, std::wstring(m_names, from, m_ends[index] - from), shared.accessorCode);
        // A child without an accessor code of its own is scanned in its parent's space.
        if (shared.accessorCode.empty()) {
            if (auto* added = dynamic_cast<CScanTaskAddBaseImpl*>(child.get()))
                added->m_parentSpace = m_parentSpace;
        }
        child->SetId(id);
        // This is the id of the parent's task; the id of the parent's item went into the
        // constructor.
        child->SetParentId(m_parentTaskId);
        if (shared.origin)
            child->SetInfOrigin(shared.origin);
        // Each child gets a holder of its own, so replacing the container context for one child
        // leaves its siblings' lists alone. The inherited contexts themselves are shared, not
        // cloned.
        auto holder = std::make_shared<CScanCntxHolder>();
        holder->contexts = m_inherited;
        if (shared.context)
            ReplaceOrAddContext(*holder, shared.context, IID_CScanCntxContainerStorageHolder);
        // The element is written only after everything that can fail, so an exception above leaves
        // it untouched.
        element.task = std::move(child);
        element.contexts = std::move(holder);
        element.queue = &queue;
    }

private:
    // What the children from index `from` on share, up to the next stretch.
    struct SShared {
        std::size_t from;
        std::wstring accessorCode;
        std::shared_ptr<CVQInfOriginI> origin;
        std::shared_ptr<CScanCntxI> context;
    };

    ChildTaskMaker m_maker;
    CVQISPDSpacePtr m_parentSpace;
    std::uint64_t m_parentItemId;
    std::uint64_t m_parentTaskId;
    std::vector<CScanCntxPtr> m_inherited;
    std::wstring m_names;
    std::vector<std::uint32_t> m_ends; // where each child's name ends in m_names
    std::vector<SShared> m_shared;
};

void CScanTaskAddBaseImpl::_QueueChildTasks(const SScanQueueElement& element, CScanTaskQueue& queue)
{
    // Without nested elements nothing is pushed. Otherwise the queue shares ownership of the
    // copied data, and m_nested can be emptied at once.
    if (!m_nested.empty())
        queue.PushChildren(std::make_shared<CQueuedChildren>(*this, element, m_nested), GetId());
    m_nested.clear();
}

} // namespace VQScan
