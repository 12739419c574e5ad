/*
 * Keeps the category tree in memory and writes its changes to the data source in batches. Attach
 * builds the tree from the rows, and later edits alter it at once while noting the category in the
 * added, changed or deleted set. Flush empties those sets into the data source. An id index runs
 * beside the tree and has to change with it. When a savepoint is rolled back, the tree is rebuilt
 * from the rows around the existing objects, so pointers held elsewhere go on naming the same
 * categories.
 */
#include "catalog/categories/CVQCatModuleISCtgImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/schema/CatalogVersions.h"
#include "core/text/VQPathText.h"
#include "model/categories/CVQISCategoriesColROVisitorI.h"
#include "model/categories/CVQTreeWlkDirectImpl.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// A category's children change only through these: the collections the module made
// (CVQISCategoriesColROEx) take the change, any other collection refuses it.
class CCtgColROAddChild : public CVQISCategoriesColROVisitorI {
public:
    explicit CCtgColROAddChild(CVQISCategoryPtr child) : m_child(std::move(child)) {}
    bool Visit(CVQISCategoriesColRO&) override { return false; }
    bool Visit(CVQISCategoriesColROEx& collection) override { return collection.Add(m_child); }

private:
    CVQISCategoryPtr m_child;
};

class CCtgColRODeleteChild : public CVQISCategoriesColROVisitorI {
public:
    explicit CCtgColRODeleteChild(CVQISCategoryPtr child) : m_child(std::move(child)) {}
    bool Visit(CVQISCategoriesColRO&) override { return false; }
    bool Visit(CVQISCategoriesColROEx& collection) override { return collection.Remove(m_child); }

private:
    CVQISCategoryPtr m_child;
};

bool AddChild(CVQISCategoryImpl& parent, const CVQISCategoryPtr& child)
{
    CCtgColROAddChild add(child);
    // Accept selects the Visit overload by the collection's real type, and the visitor's answer
    // says whether the child was taken.
    return parent.Children()->Accept(add);
}

bool RemoveChild(CVQISCategoryImpl& parent, const CVQISCategoryPtr& child)
{
    CCtgColRODeleteChild remove(child);
    return parent.Children()->Accept(remove);
}

} // namespace

CVQCatModuleISCtgImpl::CVQCatModuleISCtgImpl(CVQCtgDSPtr dataSource)
    : CCatModuleBase(GUID_CM_ISCtg, kVerISCtg), m_dataSource(std::move(dataSource))
{
    // The check precedes JoinEvents because a constructor that throws gets no destructor call, so
    // LeaveEvents would not run.
    VQVerifyNotNull(m_dataSource);
    JoinEvents();
}

CVQCatModuleISCtgImpl::~CVQCatModuleISCtgImpl() { LeaveEvents(); }

bool CVQCatModuleISCtgImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CVQCatModuleISCtgI>(iid, {IID_CVQCatModuleISCtgI}, out);
}

HRESULT CVQCatModuleISCtgImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    if (m_attached)
        return S_OK;
    m_catalog = catalog;
    // The root exists only in memory. Its id 0 is what the data source writes as NULL in a
    // top-level category's parent column.
    m_root = std::make_shared<CVQISCategoryImpl>(0, kRootName, nullptr);
    m_byId.clear();
    Index(m_root);
    // The data source has a generator only while it is attached to the file, so it must be
    // attached before this call.
    m_idGen = m_dataSource->GetIDGenerator();
    m_modified = false;
    if (!m_idGen || !LoadTree())
        return E_FAIL;
    // Set only after a complete load, so a failed Attach can be called again and starts from a new
    // root and an empty index.
    m_attached = true;
    return S_OK;
}

void CVQCatModuleISCtgImpl::OnSavepointBegun()
{
    m_dataSource->OnSavepointBegun();
    // The mark is the number of objects deleted so far; what is appended after it belongs to this
    // savepoint or to one nested in it.
    m_savepointDeleted.push_back(m_deletedInside.size());
}

void CVQCatModuleISCtgImpl::OnSavepointEnded(bool kept)
{
    // The data source goes first, so that its withdrawn deletions are settled before the tree is
    // read from it again.
    m_dataSource->OnSavepointEnded(kept);
    if (m_savepointDeleted.empty())
        return;
    // If an outer savepoint saw one deletion and the inner one two more, the inner mark is 1: its
    // rollback takes up entries 1 and 2 again and leaves entry 0 to the outer one.
    const std::size_t before = std::min(m_savepointDeleted.back(), m_deletedInside.size());
    m_savepointDeleted.pop_back();
    if (kept) {
        // Objects deleted in a kept inner savepoint stay listed while an outer one is open, since
        // its rollback may still need them.
        if (m_savepointDeleted.empty())
            m_deletedInside.clear();
        return;
    }
    // The flush before the rollback wrote every change: nothing is pending, and the rows are
    // what the tree held when the savepoint began.
    std::unordered_map<LONGLONG, CVQISCategoryImplPtr> reuse;
    // Live objects go in first. Because emplace does not replace an entry, a deleted object with
    // the same id cannot displace one that is still in the tree.
    for (const auto& [id, category] : m_byId)
        reuse.emplace(id, AsImpl(category));
    for (std::size_t i = before; i < m_deletedInside.size(); ++i)
        reuse.emplace(m_deletedInside[i]->GetID(), AsImpl(m_deletedInside[i]));
    m_deletedInside.resize(before);
    for (const auto& [id, category] : reuse) {
        // The entries are copied because RemoveChild changes the collection during the loop. Each
        // parent is emptied so that LoadTree can link the children afresh.
        const std::vector<CVQISCategoryPtr> children = category->Children()->GetEntries();
        for (const CVQISCategoryPtr& child : children)
            RemoveChild(*category, child);
    }
    m_byId.clear();
    Index(m_root);
    // Objects that no row claims, such as categories added since the savepoint began, are left out
    // of the tree and released with the map.
    VQVerify(LoadTree(std::move(reuse)));
}

bool CVQCatModuleISCtgImpl::LoadTree(std::unordered_map<LONGLONG, CVQISCategoryImplPtr> unused)
{
    try {
        std::vector<CVQCtgDSI::SCtgRow> rows;
        VQVerify(m_dataSource->LoadCategories(rows));
        // The rows of each parent id, in the order they were read.
        std::unordered_map<LONGLONG, std::vector<const CVQCtgDSI::SCtgRow*>> byParent;
        // Rows (5, parent 0) and (7, parent 5) are filed under 0 and 5: the root takes up category
        // 5, and category 5, when its turn comes, takes up 7. The pointers refer into rows, which
        // must not change from here on.
        for (const auto& row : rows)
            byParent[row.parentId].push_back(&row);
        // Breadth-first from the root. Each parent id's rows are taken once, so rows that
        // repeat an id or lead back to themselves cannot make the load endless; rows whose
        // parent is never met stay in the table untouched.
        std::deque<CVQISCategoryImplPtr> queue{m_root};
        while (!queue.empty()) {
            const CVQISCategoryImplPtr parent = std::move(queue.front());
            queue.pop_front();
            auto it = byParent.find(parent->GetID());
            if (it == byParent.end())
                continue;
            // The list is moved out before its map entry is erased, as the loop below still reads
            // it.
            const auto children = std::move(it->second);
            byParent.erase(it);
            for (const CVQCtgDSI::SCtgRow* row : children) {
                CVQISCategoryImplPtr category;
                // Each object once: a damaged file may repeat an id.
                if (const auto known = unused.find(row->id); known != unused.end() && known->second != m_root) {
                    // The kept object gets the row's text and parent again, which undoes a
                    // renaming or a move made since the savepoint began. Erasing its entry makes a
                    // second row with this id get an object of its own.
                    category = std::move(known->second);
                    unused.erase(known);
                    category->TakeBackText(row->text);
                    category->SetParent(parent);
                } else {
                    category = std::make_shared<CVQISCategoryImpl>(row->id, row->text, parent);
                }
                VQVerify(AddChild(*parent, category));
                Index(category);
                queue.push_back(std::move(category));
            }
        }
        return true;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return false;
    }
}

void CVQCatModuleISCtgImpl::Flush()
{
    while (!m_added.empty()) {
        VQVerify(m_dataSource->AddCategory(**m_added.begin()));
        // Each entry leaves its set only after its write succeeded. A failure therefore keeps it
        // and the remaining ones for the next Flush, with m_modified still set if it was.
        m_added.erase(m_added.begin());
    }
    while (!m_changed.empty()) {
        VQVerify(m_dataSource->UpdateCategory(**m_changed.begin()));
        m_changed.erase(m_changed.begin());
    }
    while (!m_deleted.empty()) {
        VQVerify(m_dataSource->DeleteCategory(*m_deleted.begin()));
        m_deleted.erase(m_deleted.begin());
    }
    m_modified = false; // all of it is in the file's transaction now
}

CVQISCategoryPtr CVQCatModuleISCtgImpl::AddCategory(const std::wstring& name,
                                                    const std::weak_ptr<CVQISCategoryI>& parent)
{
    const CVQISCategoryPtr parentPtr = parent.lock();
    if (!parentPtr || !m_idGen || !IsInTree(parentPtr))
        return nullptr;
    const CVQISCategoryImplPtr parentImpl = AsImpl(parentPtr);
    if (parentImpl->HasChildNamed(name) || !IsValidObjectName(name))
        return nullptr;
    // The id is drawn after every refusal, so a rejected name or parent uses none up.
    const auto id = static_cast<LONGLONG>(m_idGen->NextID());
    auto category = std::make_shared<CVQISCategoryImpl>(id, name, parentPtr);
    AddChild(*parentImpl, category);
    Index(category);
    m_added.insert(category);
    m_modified = true;
    return category;
}

bool CVQCatModuleISCtgImpl::DeleteCategory(const CVQISCategoryPtr& category)
{
    if (!category || IsRoot(category) || !IsInTree(category))
        return false;
    // The subtree is taken first, so that what the handlers do cannot change the walk.
    std::vector<CVQISCategoryPtr> subtree;
    CVQTreeWlkDirectImpl walker(category);
    for (CVQISCategoryPtr node = walker.First(); node; node = walker.Next())
        subtree.push_back(std::move(node));
    // shared_from_this requires the module itself to be owned by a shared_ptr.
    const CVQCatModuleISCtgPtr self = shared_from_this();
    for (const CVQISCategoryPtr& node : subtree) {
        CVQEvent<CCtgBeforeDeletedEvt>::Fire(CCtgBeforeDeletedEvt{node, self});
        // An open savepoint may take the deletion back, and the object with it.
        if (!m_savepointDeleted.empty())
            m_deletedInside.push_back(node);
        // A category still in m_added has no row yet, so forgetting it is enough. For others a
        // waiting update is dropped and the id is noted for deletion.
        if (m_added.erase(node) == 0) {
            m_changed.erase(node);
            m_deleted.insert(node->GetID());
        }
        // Handlers of the first event can still find the category by its id, but handlers of the
        // second no longer can.
        Unindex(node);
        CVQEvent<CCtgDeletedEvt>::Fire(CCtgDeletedEvt{node, self});
    }
    // Only the top category is unlinked here; those below it stay linked to their own parents, so
    // the deleted subtree keeps its shape.
    const bool removed = RemoveChild(*AsImpl(category->GetParent()), category);
    if (removed)
        m_modified = true;
    return removed;
}

void CVQCatModuleISCtgImpl::MoveCategory(const CVQISCategoryPtr& category, const CVQISCategoryPtr& newParent)
{
    VQVerify(category && newParent && IsInTree(category) && IsInTree(newParent));
    // A category below itself would leave the tree as a loop that no walk could end.
    VQVerify(CheckMove(category, newParent) != kMoveIntoOwnSubtree);
    const CVQISCategoryImplPtr impl = AsImpl(category);
    // GetParent must still name the old parent here, so SetParent comes after the removal.
    RemoveChild(*AsImpl(category->GetParent()), category);
    AddChild(*AsImpl(newParent), category);
    impl->SetParent(newParent);
    MarkChanged(category);
    m_modified = true;
}

int CVQCatModuleISCtgImpl::CheckMove(const CVQISCategoryPtr& category, const CVQISCategoryPtr& target)
{
    VQVerify(category && target);
    if (AsImpl(target)->HasChildNamed(category->GetText()))
        return kMoveNameTaken;
    // The climb begins at target itself, so it also meets the category when both are the same.
    for (CVQISCategoryPtr above = target; above; above = above->GetParent())
        if (above == category)
            return kMoveIntoOwnSubtree;
    return kMoveAllowed;
}

bool CVQCatModuleISCtgImpl::FindCategoryByID(LONGLONG id, CVQISCategoryPtr& category)
{
    auto it = m_byId.find(id);
    category = it == m_byId.end() ? nullptr : it->second;
    return category != nullptr;
}

bool CVQCatModuleISCtgImpl::OnEvent(const CCtgChangedEvt& event, CVQCmdCallbackI*)
{
    // A category of another tree is none of this module's business and is answered true; false is
    // left for a change that MarkChanged refuses.
    if (!event.category || !IsOurs(event.category))
        return true;
    const bool marked = MarkChanged(event.category);
    if (marked)
        m_modified = true;
    return marked;
}

bool CVQCatModuleISCtgImpl::MarkChanged(const CVQISCategoryPtr& category)
{
    if (m_deleted.count(category->GetID()))
        return false;
    // A waiting insert writes the text and parent as they are at Flush, so a separate update is
    // not needed.
    if (m_added.count(category))
        return true;
    m_changed.insert(category);
    return true;
}

bool CVQCatModuleISCtgImpl::IsOurs(const CVQISCategoryPtr& category) const
{
    if (!m_root)
        return false;
    // Follows parent links only, whereas IsInTree also asks whether each parent still lists the
    // node.
    for (CVQISCategoryPtr above = category; above; above = above->GetParent())
        if (above == m_root)
            return true;
    return false;
}

bool CVQCatModuleISCtgImpl::IsInTree(const CVQISCategoryPtr& category) const
{
    if (!m_root)
        return false;
    for (CVQISCategoryPtr node = category; node; node = node->GetParent()) {
        if (node == m_root)
            return true;
        const auto parent = std::dynamic_pointer_cast<CVQISCategoryImpl>(node->GetParent());
        if (!parent)
            return false;
        // A removed category may still point to its former parent, so the parent's own list
        // decides. For a node deep in a deleted subtree the climb fails at the subtree's top.
        const auto& siblings = parent->Children()->GetEntries();
        if (std::find(siblings.begin(), siblings.end(), node) == siblings.end())
            return false;
    }
    return false;
}

CVQISCategoryImplPtr CVQCatModuleISCtgImpl::AsImpl(const CVQISCategoryPtr& category) const
{
    auto impl = std::dynamic_pointer_cast<CVQISCategoryImpl>(category);
    VQVerifyNotNull(impl);
    return impl;
}

// When an id repeats, emplace keeps the category indexed first, and FindCategoryByID finds that
// one.
void CVQCatModuleISCtgImpl::Index(const CVQISCategoryPtr& category) { m_byId.emplace(category->GetID(), category); }

void CVQCatModuleISCtgImpl::Unindex(const CVQISCategoryPtr& category)
{
    auto it = m_byId.find(category->GetID());
    // With a repeated id the entry may belong to another category, which must stay findable.
    if (it != m_byId.end() && it->second == category)
        m_byId.erase(it);
}
