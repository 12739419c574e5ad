// The items module's check and repair: rows that reach no root entry, rows whose attribute
// data does not load, and child lists that name missing rows, a row twice, rows of another
// parent, or leave rows out.
//
// The repair deletes nothing. A row that reaches no root is given back to a reachable item
// whose child list names it; the others that reach none (a parent lost, a loop) are kept with
// their subtrees in the folder for recovered items below the disc collection, and so is a
// row whose data does not load, rewritten as a folder named from what can still be read (its
// children stay below it). What it changed is said (TakeRepairReport).

#include "catalog/module/CatalogGuids.h"
#include "catalog/items/CISCacheBase.h"
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/items/CVQISDSLLRecordsCursorRKDBImpl.h"
#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/vfolders/ISVirtualItems.h"
#include "core/uicontext/CVQSharedProgressContainerI.h"
#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr UINT kStrReadingItems = 11001;
constexpr UINT kStrCheckingTree = 11002;
constexpr UINT kStrMendingTree = 11003;
constexpr UINT kStrRecoveredItems = 46200;
constexpr UINT kStrUnreadableItem = 46201;
constexpr UINT kDiscsRootKind = 1;

struct SRepairNode {
    ULONGLONG parent = 0;
    std::vector<ULONGLONG> children;
    DWORD flags = 0;
    bool visited = false;
    bool reachesRoot = false;
    bool listed = false;   // named by its parent's child list
    bool onPath = false;   // on the parent chain being followed
    bool resolved = false; // given a place while the rows that reach no root are placed
};
// Reaches no root (through its parent chain).
constexpr DWORD kNodeUnreachable = 1;
constexpr DWORD kNodeChildrenChanged = 2;
constexpr DWORD kNodeParentChanged = 4;
// Its attribute data does not load.
constexpr DWORD kNodeUnreadable = 8;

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
// cycle or a parentless row that is no root); the marks of an earlier pass are made anew.
void MarkUnreachable(CRepairNodes& nodes, const std::set<ULONGLONG>& roots, const CVQProgressIndPtr& progress)
{
    for (auto& [id, node] : nodes) {
        node.visited = false;
        node.flags &= ~kNodeUnreachable;
    }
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
                member->flags |= kNodeUnreachable;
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
    std::size_t unreadableData = 0; // rows whose attribute data does not load

    bool Any() const { return unreachable || missing || twice || foreign || unlisted || unreadable || unreadableData; }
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
        add(unreadableData, L"items cannot be read");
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
        if (node.flags & kNodeUnreachable)
            continue;
        kept.clear();
        for (ULONGLONG child : node.children) {
            SRepairNode* listedNode = nodes.Find(child);
            if (!listedNode) {
                ++found.missing;
                continue;
            }
            if (listedNode->parent != id || (listedNode->flags & kNodeUnreachable)) {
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
        if ((node.flags & kNodeUnreachable) || node.parent == 0 || node.listed)
            continue;
        const SRepairNode* parent = nodes.Find(node.parent);
        if (parent && !(parent->flags & kNodeUnreachable)) {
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
        if (node.flags & kNodeUnreachable)
            ++found.unreachable;
    return found;
}

// Every row of the item table: its parent, its child list (a list that cannot be read
// counts in unreadable and is rewritten from what can be trusted: empty) and whether its
// attribute data loads (unreadableData counts those that do not).
CRepairNodes ReadTree(CVQISDSLowLevelAccessRKDBImpl& access, const CVQProgressIndPtr& progress, std::size_t& unreadable,
                      std::size_t& unreadableData)
{
    unreadable = 0;
    unreadableData = 0;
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
        if (cursor->CheckAttrData() != S_OK) {
            node.flags |= kNodeUnreadable;
            ++unreadableData;
        }
        nodes.Add(id, std::move(node));
        AdvanceStep(progress);
    }
    nodes.Sort();
    return nodes;
}

// Gives each row that reaches no root to a reachable row whose child list names it (the
// first such in id order), again until none is left: a child list that still names a row is
// the best word on where it belongs. Answers how many rows were given back.
std::size_t ReparentListedRows(CRepairNodes& nodes, const std::set<ULONGLONG>& roots)
{
    std::size_t given = 0;
    std::vector<std::pair<SRepairNode*, ULONGLONG>> moves;
    for (;;) {
        // The rows that reach a root as the round begins, and what their lists name.
        moves.clear();
        for (auto& [id, node] : nodes) {
            if (node.flags & kNodeUnreachable)
                continue;
            for (ULONGLONG child : node.children) {
                SRepairNode* listed = nodes.Find(child);
                if (listed && (listed->flags & kNodeUnreachable) && !roots.count(child) && child != id)
                    moves.emplace_back(listed, id);
            }
        }
        std::size_t round = 0;
        for (auto& [listed, parent] : moves) {
            if (!(listed->flags & kNodeUnreachable))
                continue; // named by two lists: the first keeps it
            listed->parent = parent;
            listed->flags = (listed->flags & ~kNodeUnreachable) | kNodeParentChanged;
            ++round;
        }
        if (round == 0)
            return given;
        given += round;
        // What hangs below a row given back reaches a root now too.
        MarkUnreachable(nodes, roots, nullptr);
    }
}

// The rows that reach no root and must be put in a place of their own so that they and what
// hangs below them do: the top of each chain (whose parent is missing or none), and one row
// of each loop.
std::vector<ULONGLONG> FindUnreachableTops(CRepairNodes& nodes)
{
    std::vector<ULONGLONG> tops;
    std::vector<SRepairNode*> path;
    for (auto& [id, node] : nodes) {
        node.resolved = false;
        node.onPath = false;
    }
    for (auto& [id, node] : nodes) {
        if (!(node.flags & kNodeUnreachable) || node.resolved)
            continue;
        path.clear();
        ULONGLONG current = id;
        SRepairNode* at = &node;
        for (;;) {
            at->onPath = true;
            path.push_back(at);
            SRepairNode* parent = at->parent ? nodes.Find(at->parent) : nullptr;
            if (!parent || !(parent->flags & kNodeUnreachable) || parent->onPath) {
                tops.push_back(current); // the chain's top, or the row that closes a loop
                break;
            }
            if (parent->resolved)
                break; // below a top already placed
            current = at->parent;
            at = parent;
        }
        for (SRepairNode* member : path) {
            member->onPath = false;
            member->resolved = true;
        }
    }
    return tops;
}

// The check of the tree in the rows and the roots given: S_FALSE when sound, S_OK with what
// was found in problem. Throws when the rows cannot be read.
HRESULT CheckTree(CVQISDSLowLevelAccessRKDBImpl& access, const std::vector<ULONGLONG>& roots, SRepairProblem& problem)
{
    std::size_t unreadable = 0;
    std::size_t unreadableData = 0;
    CRepairNodes nodes = ReadTree(access, nullptr, unreadable, unreadableData);
    MarkUnreachable(nodes, std::set<ULONGLONG>(roots.begin(), roots.end()), nullptr);
    STreeFindings found = MendChildLists(nodes, nullptr);
    found.unreadable = unreadable;
    found.unreadableData = unreadableData;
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

std::wstring CVQCatModuleISImpl::TakeRepairReport()
{
    return std::exchange(m_repairReport, std::wstring());
}

ULONGLONG CVQCatModuleISImpl::MakeRecoveredItemsFolder(ULONGLONG& rootId)
{
    CVQISPtr root;
    ThrowIfFailed(GetRootIS(kDiscsRootKind, root));
    rootId = root->GetID();
    const std::wstring name = LoadResStringOrThrow(kStrRecoveredItems);
    // A folder of an earlier repair is used again.
    for (ULONGLONG child : root->GetChildIDs()) {
        CVQISPtr item;
        std::wstring alias;
        if (SUCCEEDED(GetIS(child, item)) && IsVirtualFolderIS(item) && FindISStringAttr(item, L"SDAAls", alias) &&
            alias == name)
            return child;
    }
    CVQISPtr folder;
    ThrowIfFailed(CreateVirtualFolderIS(name, kVirtualFolderIcon, Self(), folder));
    const HRESULT attached = AttachIS(root, folder);
    if (attached != S_OK) {
        DeleteIS({folder->GetID()});
        ThrowIfFailed(FAILED(attached) ? attached : E_FAIL);
    }
    // Rows now, as the rows the repair works on.
    m_cache->WriteDirty();
    return folder->GetID();
}

void CVQCatModuleISImpl::RewriteAsRecovered(ULONGLONG id, ULONGLONG parent, const std::vector<ULONGLONG>& children,
                                            const std::wstring& name)
{
    auto item = std::make_shared<CVQISImplEx>();
    item->SetID(id);
    item->SetModule(Self());
    // The groups of a new item (CreateIS), which the folder's attributes go into.
    AddNewItemGroups(*item);
    ThrowIfFailed(MakeVirtualFolderOf(*item, name, kVirtualFolderIcon));
    item->SetParentID(parent);
    item->SetChildIDs(children);
    item->SetISFlags(kFlagsLoaded);
    ThrowIfFailed(m_dataSource->StoreIS(*item, CISDSRKDBImpl::kColAccCode | CISDSRKDBImpl::kColISPD |
                                                   CISDSRKDBImpl::kColAttrData | CISDSRKDBImpl::kColParent |
                                                   CISDSRKDBImpl::kColChildren));
}

HRESULT CVQCatModuleISImpl::Repair(const std::shared_ptr<CVQCatalog>& /*catalog*/, const CVQUICntxPtr& uiContext)
{
    try {
        CheckAttached();
        m_repairReport.clear();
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
        std::size_t unreadableLists = 0;
        std::size_t unreadableData = 0;
        CRepairNodes nodes = ReadTree(*access, step, unreadableLists, unreadableData);
        progress.Done(0);

        // Step 2: where every row belongs.
        step = progress.Step(1, kStrCheckingTree);
        std::vector<ULONGLONG> rootList;
        ThrowIfFailed(m_dataSource->GetRootISIDs(rootList));
        const std::set<ULONGLONG> roots(rootList.begin(), rootList.end());
        StartStep(step, static_cast<LONG>(nodes.size() * 2));
        MarkUnreachable(nodes, roots, step);
        const std::size_t givenBack = ReparentListedRows(nodes, roots);
        const std::vector<ULONGLONG> tops = FindUnreachableTops(nodes);
        std::vector<ULONGLONG> unreadable;
        for (const auto& [id, node] : nodes)
            if ((node.flags & kNodeUnreadable) && !roots.count(id))
                unreadable.push_back(id);
        if (!tops.empty() || !unreadable.empty()) {
            ULONGLONG rootId = 0;
            const ULONGLONG folder = MakeRecoveredItemsFolder(rootId);
            if (!nodes.Find(folder)) {
                SRepairNode made;
                made.parent = rootId;
                nodes.Add(folder, std::move(made));
                nodes.Sort();
                SRepairNode& rootNode = nodes.At(rootId);
                if (std::find(rootNode.children.begin(), rootNode.children.end(), folder) == rootNode.children.end())
                    rootNode.children.push_back(folder);
            }
            for (ULONGLONG id : tops) {
                SRepairNode& node = nodes.At(id);
                node.parent = folder;
                node.flags |= kNodeParentChanged;
            }
            for (ULONGLONG id : unreadable) {
                SRepairNode& node = nodes.At(id);
                node.parent = folder;
                node.flags |= kNodeParentChanged;
            }
            MarkUnreachable(nodes, roots, nullptr);
        }
        MendChildLists(nodes, step);
        progress.Done(1);

        // Step 3: write.
        step = progress.Step(2, kStrMendingTree);
        StartStep(step, static_cast<LONG>(nodes.size()));
        std::vector<ULONGLONG> changed;
        std::vector<CISChangedEvt::SChange> changes;
        bool failed = false;
        for (auto& [id, node] : nodes) {
            AdvanceStep(step);
            HRESULT hr = S_FALSE;
            if (node.flags & kNodeUnreadable && !roots.count(id)) {
                std::wstring name = m_dataSource->ReadableISName(id);
                if (name.empty() || !IsValidObjectName(name))
                    name = FormatStringID(kStrUnreadableItem, std::to_wstring(id));
                try {
                    RewriteAsRecovered(id, node.parent, node.children, name);
                    hr = S_OK;
                } catch (const CVQError& e) {
                    hr = CVQErrorGlobal::Store(e);
                }
            } else {
                if (node.flags & kNodeParentChanged)
                    hr = m_dataSource->WriteISParent(id, node.parent);
                if (SUCCEEDED(hr) && (node.flags & kNodeChildrenChanged))
                    hr = m_dataSource->WriteISChildren(id, node.children);
            }
            if (FAILED(hr)) {
                failed = true;
            } else if (hr == S_OK) {
                changed.push_back(id);
                changes.push_back({id, (node.flags & kNodeParentChanged) ? kDirtyMoved | kDirtyChildren : kDirtyChildren});
            }
        }
        progress.Done(2);

        // Step 4: announce, then forget what memory held of those rows.
        step = progress.Step(3, kStrMendingTree);
        try {
            if (!changes.empty()) {
                CISChangedEvt event(std::move(changes), Self());
                CVQEvent<CISChangedEvt>::Fire(event);
            }
            for (ULONGLONG id : changed)
                DropFromMemory(id);
        } catch (const CVQError& e) {
            CRKLog::Instance().LogVQError(L"CVQCatModuleISImpl::Repair", e);
        }
        progress.Done(3);
        if (!changed.empty())
            m_modified = true;

        // What changed, for the user.
        const auto say = [this](std::size_t count, const std::wstring& what) {
            if (count)
                m_repairReport += (m_repairReport.empty() ? L"" : L"\n") + std::to_wstring(count) + L" " + what;
        };
        const std::wstring folderName = L"\u201C" + LoadResStringOrThrow(kStrRecoveredItems) + L"\u201D";
        say(givenBack, L"items were put back in the folder that lists them.");
        say(tops.size(), L"items that could not be placed in the tree were kept, with what hangs below them, in " +
                             folderName + L".");
        say(unreadable.size(),
            L"items that could not be read were kept in " + folderName + L", named from what could be read.");
        if (unreadableLists)
            say(unreadableLists, L"child lists that could not be read were made again from the items below them.");
        return failed ? S_FALSE : S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
