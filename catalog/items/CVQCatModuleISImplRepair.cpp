// The items module's repair: finds rows that do not hang under a root entry and child
// lists that name missing rows, working on the rows of the item table themselves.

#include "catalog/catalog/CatalogGuids.h"
#include "catalog/items/CISCacheBase.h"
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/items/CVQISDSLLRecordsCursorRKDBImpl.h"
#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQSharedProgressContainerI.h"
#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr UINT kStrReadingItems = 11001;
constexpr UINT kStrCheckingTree = 11002;
constexpr UINT kStrMendingTree = 11003;

struct SRepairNode {
    ULONGLONG parent = 0;
    std::vector<ULONGLONG> children;
    DWORD flags = 0; // 1 delete, 2 child list changed
    bool visited = false;
    bool reachesRoot = false;
};
constexpr DWORD kNodeDelete = 1;
constexpr DWORD kNodeChildrenChanged = 2;

// The four steps of the full repair, each with its own indicator when the context's
// indicator can be split, else the context's own.
class CRepairProgress {
public:
    explicit CRepairProgress(const CVQUICntxPtr& ui)
    {
        if (!ui)
            return;
        m_status = ui->GetStatusText();
        m_top = ui->GetProgressInd();
        if (auto container = std::dynamic_pointer_cast<CVQSharedProgressContainerI>(m_top)) {
            static const LONG bounds[] = {25, 50, 85, 100};
            container->Split(4, 0, 100, bounds);
            for (std::size_t i = 0; i < 4; ++i)
                m_steps[i] = container->GetChild(i);
        } else if (m_top) {
            m_top->Start(0, 100);
        }
    }
    CVQProgressIndPtr Step(std::size_t index, UINT statusId)
    {
        std::wstring text;
        if (m_status && LoadResString(statusId, text))
            m_status->SetText(text);
        return m_steps[index];
    }
    void Done(std::size_t index)
    {
        static const LONG ends[] = {25, 50, 85, 100};
        if (!m_steps[index] && m_top)
            m_top->SetPos(ends[index]);
    }

private:
    CVQStatusTextPtr m_status;
    CVQProgressIndPtr m_top;
    CVQProgressIndPtr m_steps[4];
};

void StartStep(const CVQProgressIndPtr& step, LONG upper)
{
    if (step)
        step->Start(0, std::max<LONG>(upper, 1));
}

void AdvanceStep(const CVQProgressIndPtr& step)
{
    if (step)
        step->Advance(1);
}

using RepairMap = std::map<ULONGLONG, SRepairNode>;

// Marks every row that does not reach a root through its parent chain (a missing parent, a
// cycle or a parentless row that is no root).
void MarkUnreachable(RepairMap& nodes, const std::set<ULONGLONG>& roots, const CVQProgressIndPtr& progress)
{
    std::vector<ULONGLONG> path;
    std::set<ULONGLONG> onPath;
    for (auto& [id, node] : nodes) {
        AdvanceStep(progress);
        if (node.visited)
            continue;
        path.clear();
        onPath.clear();
        bool reaches = false;
        ULONGLONG current = id;
        for (;;) {
            SRepairNode& at = nodes.at(current);
            if (at.visited) {
                reaches = at.reachesRoot;
                break;
            }
            if (!onPath.insert(current).second) {
                reaches = false; // a cycle
                break;
            }
            path.push_back(current);
            if (at.parent == 0) {
                reaches = roots.count(current) != 0;
                break;
            }
            if (!nodes.count(at.parent)) {
                reaches = false; // the parent row is missing
                break;
            }
            current = at.parent;
        }
        for (ULONGLONG member : path) {
            SRepairNode& n = nodes.at(member);
            n.visited = true;
            n.reachesRoot = reaches;
            if (!reaches)
                n.flags |= kNodeDelete;
        }
    }
}

void PruneChildLists(RepairMap& nodes, const CVQProgressIndPtr& progress)
{
    for (auto& [id, node] : nodes) {
        AdvanceStep(progress);
        if ((node.flags & kNodeDelete) || node.children.empty())
            continue;
        const std::size_t before = node.children.size();
        std::erase_if(node.children, [&](ULONGLONG child) {
            auto it = nodes.find(child);
            return it == nodes.end() || (it->second.flags & kNodeDelete);
        });
        if (node.children.size() != before)
            node.flags |= kNodeChildrenChanged;
    }
}

} // namespace

void CVQCatModuleISImpl::FindOrphans(std::vector<ULONGLONG>& orphans)
{
    orphans.clear();
    CheckAttached();
    // Unsaved new items must be rows before the table is asked which rows have no parent.
    m_cache->WriteDirty();
    std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl> access;
    ThrowIfFailed(m_dataSource->CreateLowLevelAccess(access));
    std::vector<ULONGLONG> parentless;
    ThrowIfFailed(access->GetParentlessIDs(parentless));
    std::vector<ULONGLONG> rootList;
    ThrowIfFailed(m_dataSource->GetRootISIDs(rootList));
    const std::set<ULONGLONG> roots(rootList.begin(), rootList.end());
    for (ULONGLONG id : parentless)
        if (!roots.count(id))
            orphans.push_back(id);
}

HRESULT CVQCatModuleISImpl::CheckModule(SRepairProblem& problem)
{
    try {
        std::vector<ULONGLONG> orphans;
        FindOrphans(orphans);
        if (orphans.empty())
            return S_FALSE;
        problem.module = GUID_CM_ISBase;
        problem.text.clear();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModuleISImpl::RepairOrphans(LONG /*argument*/)
{
    try {
        std::vector<ULONGLONG> orphans;
        FindOrphans(orphans);
        if (orphans.empty())
            return S_OK;
        bool failed = false;
        auto self = std::static_pointer_cast<CVQCatModuleISI>(shared_from_this());
        for (ULONGLONG orphan : orphans) {
            std::vector<ULONGLONG> subtree;
            if (FAILED(CollectISSubtree(orphan, true, false, subtree)) || FAILED(m_dataSource->DeleteRowsNow(subtree))) {
                failed = true;
                continue;
            }
            CISDeletedEvt deleted{subtree, self};
            CVQEvent<CISDeletedEvt>::Fire(deleted);
            for (ULONGLONG id : subtree)
                DropFromMemory(id);
        }
        if (failed)
            return E_FAIL;
        m_modified = true;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModuleISImpl::GetRepairStepCount(const std::shared_ptr<CVQCatalog>& /*catalog*/, DWORD& count)
{
    return GetISCount(count);
}

HRESULT CVQCatModuleISImpl::Repair(const std::shared_ptr<CVQCatalog>& /*catalog*/, const CVQUICntxPtr& uiContext)
{
    try {
        CheckAttached();
        CRepairProgress progress(uiContext);
        // The table is what the repair reads: what the cache still holds is written first.
        m_cache->WriteDirty();

        // Step 1: every row.
        CVQProgressIndPtr step = progress.Step(0, kStrReadingItems);
        std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl> access;
        ThrowIfFailed(m_dataSource->CreateLowLevelAccess(access));
        DWORD count = 0;
        ThrowIfFailed(access->GetRecordCount(count));
        StartStep(step, static_cast<LONG>(count));
        RepairMap nodes;
        std::shared_ptr<CVQISDSLLRecordsCursorRKDBImpl> cursor;
        ThrowIfFailed(access->OpenRecordsCursor(cursor));
        for (HRESULT hr = cursor->MoveFirst(); hr != HRESULT_FROM_WIN32(ERROR_HANDLE_EOF); hr = cursor->MoveNext()) {
            ThrowIfFailed(hr);
            ULONGLONG id = 0;
            SRepairNode node;
            ThrowIfFailed(cursor->GetID(id));
            ThrowIfFailed(cursor->GetParentID(node.parent));
            if (FAILED(cursor->GetChildIDs(node.children))) {
                // A child list that cannot be read is rewritten from what can be trusted: empty.
                node.children.clear();
                node.flags |= kNodeChildrenChanged;
            }
            nodes[id] = std::move(node);
            AdvanceStep(step);
        }
        cursor.reset();
        progress.Done(0);

        // Step 2: what reaches a root, and child lists that name rows to go.
        step = progress.Step(1, kStrCheckingTree);
        std::vector<ULONGLONG> rootList;
        ThrowIfFailed(m_dataSource->GetRootISIDs(rootList));
        const std::set<ULONGLONG> roots(rootList.begin(), rootList.end());
        StartStep(step, static_cast<LONG>(nodes.size() * 2));
        MarkUnreachable(nodes, roots, step);
        PruneChildLists(nodes, step);
        progress.Done(1);

        // Step 3: write.
        step = progress.Step(2, kStrMendingTree);
        StartStep(step, static_cast<LONG>(nodes.size()));
        std::vector<ULONGLONG> toDelete, changed, deleted;
        bool failed = false;
        for (auto& [id, node] : nodes) {
            AdvanceStep(step);
            if (node.flags & kNodeDelete)
                toDelete.push_back(id);
            else if (node.flags & kNodeChildrenChanged) {
                if (SUCCEEDED(m_dataSource->WriteISChildren(id, node.children)))
                    changed.push_back(id);
                else
                    failed = true;
            }
        }
        if (!toDelete.empty()) {
            if (SUCCEEDED(m_dataSource->DeleteRowsNow(toDelete)))
                deleted = toDelete;
            else
                failed = true;
        }
        progress.Done(2);

        // Step 4: announce, then forget what memory held of those rows.
        step = progress.Step(3, kStrMendingTree);
        try {
            auto self = std::static_pointer_cast<CVQCatModuleISI>(shared_from_this());
            if (!deleted.empty()) {
                CISDeletedEvt event{deleted, self};
                CVQEvent<CISDeletedEvt>::Fire(event);
            }
            if (!changed.empty()) {
                std::vector<CISChangedEvt::SChange> changes;
                for (ULONGLONG id : changed)
                    changes.push_back({id, kDirtyChildren});
                CISChangedEvt event(std::move(changes), self);
                CVQEvent<CISChangedEvt>::Fire(event);
            }
            for (ULONGLONG id : deleted)
                DropFromMemory(id);
            for (ULONGLONG id : changed)
                DropFromMemory(id);
        } catch (const CVQError&) {
        }
        progress.Done(3);
        m_modified = true;
        return failed ? S_FALSE : S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
