// The items module's check and repair: rows that reach no root entry, and child lists that
// name missing rows, a row twice, rows of another parent, or leave rows out.

#include "catalog/module/CatalogGuids.h"
#include "catalog/items/CISCacheBase.h"
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/items/CVQISDSLLRecordsCursorRKDBImpl.h"
#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "catalog/schema/CatalogTableDescs.h"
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
    bool listed = false; // named by its parent's child list
    bool onPath = false; // on the parent chain being followed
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

// Every row by id, in id order: one block sorted once, looked up by halving (a tree of a
// million nodes costs several times the memory and a cache miss per level).
class CRepairNodes {
public:
    using Entry = std::pair<ULONGLONG, SRepairNode>;

    void Add(ULONGLONG id, SRepairNode node) { m_rows.emplace_back(id, std::move(node)); }
    // After the last Add: in id order, and of rows read with one id the last one stays.
    void Sort()
    {
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (i + 1 < m_rows.size() && m_rows[i + 1].first == m_rows[i].first)
                continue;
            if (kept != i)
                m_rows[kept] = std::move(m_rows[i]);
            ++kept;
        }
        m_rows.resize(kept);
    }
    // Null when no row has the id.
    SRepairNode* Find(ULONGLONG id)
    {
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                                         [](const Entry& entry, ULONGLONG key) { return entry.first < key; });
        return at != m_rows.end() && at->first == id ? &at->second : nullptr;
    }
    // A row known to exist.
    SRepairNode& At(ULONGLONG id)
    {
        SRepairNode* found = Find(id);
        VQVerify(found != nullptr);
        return *found;
    }
    std::size_t size() const { return m_rows.size(); }
    std::vector<Entry>::iterator begin() { return m_rows.begin(); }
    std::vector<Entry>::iterator end() { return m_rows.end(); }

private:
    std::vector<Entry> m_rows;
};

// Marks every row that does not reach a root through its parent chain (a missing parent, a
// cycle or a parentless row that is no root).
void MarkUnreachable(CRepairNodes& nodes, const std::set<ULONGLONG>& roots, const CVQProgressIndPtr& progress)
{
    std::vector<SRepairNode*> path;
    for (auto& [id, node] : nodes) {
        AdvanceStep(progress);
        if (node.visited)
            continue;
        path.clear();
        bool reaches = false;
        ULONGLONG current = id;
        SRepairNode* at = &node;
        for (;;) {
            if (at->visited) {
                reaches = at->reachesRoot;
                break;
            }
            if (at->onPath) {
                reaches = false; // a cycle
                break;
            }
            at->onPath = true;
            path.push_back(at);
            if (at->parent == 0) {
                reaches = roots.count(current) != 0;
                break;
            }
            current = at->parent;
            at = nodes.Find(current);
            if (!at) {
                reaches = false; // the parent row is missing
                break;
            }
        }
        for (SRepairNode* member : path) {
            member->onPath = false;
            member->visited = true;
            member->reachesRoot = reaches;
            if (!reaches)
                member->flags |= kNodeDelete;
        }
    }
}

// What the check found in the tree, by kind.
struct STreeFindings {
    std::size_t unreachable = 0; // rows whose parent chain reaches no root
    std::size_t missing = 0;     // child ids without a row
    std::size_t twice = 0;       // ids a child list names more than once
    std::size_t foreign = 0;     // ids listed under a row that is not their parent (loops among them)
    std::size_t unlisted = 0;    // rows missing from their parent's child list
    std::size_t unreadable = 0;  // child lists that cannot be read

    bool Any() const { return unreachable || missing || twice || foreign || unlisted || unreadable; }
    std::wstring Text() const
    {
        std::wstring text = L"The item tree is damaged:";
        const auto add = [&text](std::size_t count, const wchar_t* what) {
            if (count)
                text += L" " + std::to_wstring(count) + L" " + what + L";";
        };
        add(unreachable, L"items cannot be reached from a root");
        add(missing, L"child ids name no item");
        add(twice, L"child ids are listed twice");
        add(foreign, L"child ids are listed under an item that is not their parent");
        add(unlisted, L"items are missing from their parent's child list");
        add(unreadable, L"child lists cannot be read");
        text.back() = L'.';
        return text;
    }
};

// Rewrites each child list that stays to what the rows say: the rows whose parent it is,
// each once, in the list's order, followed by those it left out (in id order). A child
// list is what walks, deletes and searches follow, so an id there that names no row, a
// row twice or a row of another parent (an ancestor: a loop) makes them refuse; a row it
// leaves out is kept but never reached.
STreeFindings MendChildLists(CRepairNodes& nodes, const CVQProgressIndPtr& progress)
{
    STreeFindings found;
    std::map<ULONGLONG, std::vector<ULONGLONG>> unlisted;
    std::vector<ULONGLONG> kept;
    for (auto& [id, node] : nodes) {
        if (node.flags & kNodeDelete)
            continue;
        kept.clear();
        for (ULONGLONG child : node.children) {
            SRepairNode* listedNode = nodes.Find(child);
            if (!listedNode) {
                ++found.missing;
                continue;
            }
            if (listedNode->parent != id) {
                ++found.foreign;
                continue;
            }
            if (listedNode->listed) {
                ++found.twice;
                continue;
            }
            listedNode->listed = true;
            kept.push_back(child);
        }
        if (kept.size() != node.children.size()) {
            node.children = kept;
            node.flags |= kNodeChildrenChanged;
        }
    }
    for (auto& [id, node] : nodes) {
        AdvanceStep(progress);
        if ((node.flags & kNodeDelete) || node.parent == 0 || node.listed)
            continue;
        const SRepairNode* parent = nodes.Find(node.parent);
        if (parent && !(parent->flags & kNodeDelete)) {
            ++found.unlisted;
            unlisted[node.parent].push_back(id);
        }
    }
    for (auto& [parent, ids] : unlisted) {
        SRepairNode& node = nodes.At(parent);
        node.children.insert(node.children.end(), ids.begin(), ids.end());
        node.flags |= kNodeChildrenChanged;
    }
    for (const auto& [id, node] : nodes)
        if (node.flags & kNodeDelete)
            ++found.unreachable;
    return found;
}

// Every row of the item table: its parent and its child list (a list that cannot be read
// counts in unreadable and is rewritten from what can be trusted: empty).
CRepairNodes ReadTree(CVQISDSLowLevelAccessRKDBImpl& access, const CVQProgressIndPtr& progress, std::size_t& unreadable)
{
    unreadable = 0;
    CRepairNodes nodes;
    std::shared_ptr<CVQISDSLLRecordsCursorRKDBImpl> cursor;
    ThrowIfFailed(access.OpenRecordsCursor(cursor));
    for (HRESULT hr = cursor->MoveFirst(); hr != HRESULT_FROM_WIN32(ERROR_HANDLE_EOF); hr = cursor->MoveNext()) {
        ThrowIfFailed(hr);
        ULONGLONG id = 0;
        SRepairNode node;
        ThrowIfFailed(cursor->GetID(id));
        ThrowIfFailed(cursor->GetParentID(node.parent));
        if (FAILED(cursor->GetChildIDs(node.children))) {
            node.children.clear();
            node.flags |= kNodeChildrenChanged;
            ++unreadable;
        }
        nodes.Add(id, std::move(node));
        AdvanceStep(progress);
    }
    nodes.Sort();
    return nodes;
}

// The check of the tree in the rows and the roots given: S_FALSE when sound, S_OK with what
// was found in problem. Throws when the rows cannot be read.
HRESULT CheckTree(CVQISDSLowLevelAccessRKDBImpl& access, const std::vector<ULONGLONG>& roots, SRepairProblem& problem)
{
    std::size_t unreadable = 0;
    CRepairNodes nodes = ReadTree(access, nullptr, unreadable);
    MarkUnreachable(nodes, std::set<ULONGLONG>(roots.begin(), roots.end()), nullptr);
    STreeFindings found = MendChildLists(nodes, nullptr);
    found.unreadable = unreadable;
    if (!found.Any())
        return S_FALSE;
    problem.module = GUID_CM_ISBase;
    problem.text = found.Text();
    return S_OK;
}

} // namespace

HRESULT CVQCatModuleISImpl::CheckModule(SRepairProblem& problem)
{
    try {
        CheckAttached();
        // Unsaved new items must be rows before the table is read.
        m_cache->WriteDirty();
        std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl> access;
        ThrowIfFailed(m_dataSource->CreateLowLevelAccess(access));
        std::vector<ULONGLONG> roots;
        ThrowIfFailed(m_dataSource->GetRootISIDs(roots));
        return CheckTree(*access, roots, problem);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

CVQCatModuleFileCheckI::FileCheck CVQCatModuleISImpl::PrepareFileCheck()
{
    return [](const RKDB::CConnectionPtr& connection, const std::atomic<bool>& /*stop*/,
              SRepairProblem& problem) -> HRESULT {
        try {
            std::vector<ULONGLONG> roots;
            ThrowIfFailed(CISDSRKDBImpl::ReadRootISIDs(*connection, roots));
            CVQISDSLowLevelAccessRKDBImpl access(connection, kTblISData);
            return CheckTree(access, roots, problem);
        } catch (const CVQError& e) {
            return CVQErrorGlobal::Store(e);
        }
    };
}

HRESULT CVQCatModuleISImpl::CollectISIDs(std::vector<ULONGLONG>& ids)
{
    try {
        CheckAttached();
        m_cache->WriteDirty();
        return m_dataSource->ReadAllISIDs(ids);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModuleISImpl::RepairOrphans(LONG /*argument*/)
{
    // The quick repair mends what the check reports, as the full repair of the tree does;
    // a part it could not write leaves the full repair to be offered.
    SRepairProblem problem;
    HRESULT hr = CheckModule(problem);
    if (hr == S_FALSE || FAILED(hr))
        return hr == S_FALSE ? S_OK : hr;
    hr = Repair(nullptr, nullptr);
    return hr == S_FALSE ? E_FAIL : hr;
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
        std::size_t unreadable = 0;
        CRepairNodes nodes = ReadTree(*access, step, unreadable);
        progress.Done(0);

        // Step 2: what reaches a root, and child lists that name rows to go.
        step = progress.Step(1, kStrCheckingTree);
        std::vector<ULONGLONG> rootList;
        ThrowIfFailed(m_dataSource->GetRootISIDs(rootList));
        const std::set<ULONGLONG> roots(rootList.begin(), rootList.end());
        StartStep(step, static_cast<LONG>(nodes.size() * 2));
        MarkUnreachable(nodes, roots, step);
        MendChildLists(nodes, step);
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
