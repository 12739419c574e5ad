/*
 * Keeps node records and a journal of edits, and replays the journal against the categories module
 * on Commit. Journal entries name records by id, because nodes can be replaced or deleted while an
 * edit waits. Records are not erased: a deleted one gets node 0 and stays for the replay. m_index
 * maps categories back to nodes and has to follow changes to either side. A parent must be
 * recorded before its children, since AddRecord looks up the parent's id at that moment.
 */
#include "dialogs/categories/CVQVirtualISCtgMngr.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

#include <utility>

namespace {

const wchar_t* KindName(CVQVirtualISCtgMngr::EEntryKind kind)
{
    switch (kind) {
    case CVQVirtualISCtgMngr::kCreate:
        return L"create";
    case CVQVirtualISCtgMngr::kDelete:
        return L"delete";
    case CVQVirtualISCtgMngr::kRename:
        return L"rename";
    case CVQVirtualISCtgMngr::kMove:
        return L"move";
    }
    return L"?";
}

} // namespace

CVQVirtualISCtgMngr::CVQVirtualISCtgMngr(CVQCatModuleISCtgPtr module) : m_module(std::move(module)) {}

// Deleted records share node 0, so a search for 0 could return one of them; the editing methods
// rule out 0 themselves. The pointer is valid until the next record is added, as the vector may
// reallocate.
CVQVirtualISCtgMngr::SRecord* CVQVirtualISCtgMngr::RecordOfNode(HCTGNODE node)
{
    for (auto& record : m_records) {
        if (record.node == node)
            return &record;
    }
    return nullptr;
}

CVQVirtualISCtgMngr::SRecord* CVQVirtualISCtgMngr::RecordOfId(ULONGLONG id)
{
    for (auto& record : m_records) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

bool CVQVirtualISCtgMngr::FindByHandle(HCTGNODE node, SRecord* record) const
{
    // The cast lets the const lookups share the search; the result is copied out, so callers hold
    // no pointer into m_records.
    const SRecord* found = const_cast<CVQVirtualISCtgMngr*>(this)->RecordOfNode(node);
    if (found && record)
        *record = *found;
    return found != nullptr;
}

bool CVQVirtualISCtgMngr::FindById(ULONGLONG id, HCTGNODE* node, SRecord* record) const
{
    const SRecord* found = const_cast<CVQVirtualISCtgMngr*>(this)->RecordOfId(id);
    if (!found)
        return false;
    if (node)
        *node = found->node;
    if (record)
        *record = *found;
    return true;
}

bool CVQVirtualISCtgMngr::GetIdByHandle(HCTGNODE node, ULONGLONG& id) const
{
    SRecord record;
    if (!FindByHandle(node, &record))
        return false;
    id = record.id;
    return true;
}

bool CVQVirtualISCtgMngr::GetHandleById(ULONGLONG id, HCTGNODE& node) const { return FindById(id, &node); }

std::weak_ptr<CVQISCategoryI> CVQVirtualISCtgMngr::GetCategoryByHandle(HCTGNODE node) const
{
    SRecord record;
    return FindByHandle(node, &record) ? record.category : std::weak_ptr<CVQISCategoryI>();
}

std::weak_ptr<CVQISCategoryI> CVQVirtualISCtgMngr::GetCategoryById(ULONGLONG id) const
{
    SRecord record;
    return FindById(id, nullptr, &record) ? record.category : std::weak_ptr<CVQISCategoryI>();
}

HCTGNODE CVQVirtualISCtgMngr::GetHandleByCategory(const std::weak_ptr<CVQISCategoryI>& category) const
{
    // owner_less compares ownership rather than the object, so a key keeps its place in the map
    // even after its category has expired.
    const auto it = m_index.find(category);
    return it == m_index.end() ? 0 : it->second;
}

ULONGLONG CVQVirtualISCtgMngr::AddRecord(HCTGNODE node, HCTGNODE parent, const std::weak_ptr<CVQISCategoryI>& category)
{
    // Incremented before use, so the first id is 1 and 0 stays free to mean no parent.
    const ULONGLONG id = ++m_lastId;
    const SRecord* parentRecord = parent ? RecordOfNode(parent) : nullptr;
    m_records.push_back({category, node, id, parentRecord ? parentRecord->id : 0});
    // A category made in the dialog has an empty pointer until Commit. Empty pointers compare
    // equal under owner_less, so indexing them would make such categories share one key.
    if (!category.expired())
        m_index[category] = node;
    return id;
}

ULONGLONG CVQVirtualISCtgMngr::AddCategory(HCTGNODE node, HCTGNODE parent, const std::wstring& name)
{
    m_modified = true;
    const SRecord* parentRecord = RecordOfNode(parent);
    VQVerify(parent != 0 && parentRecord != nullptr);
    // The id is copied before AddRecord, whose push_back may move the records and leave
    // parentRecord dangling.
    const ULONGLONG parentId = parentRecord->id;
    const ULONGLONG id = AddRecord(node, parent, {});
    m_journal.push_back({kCreate, id, parentId, 0, name});
    return id;
}

void CVQVirtualISCtgMngr::RenameCategory(HCTGNODE node, const std::wstring& name)
{
    m_modified = true;
    const SRecord* record = node ? RecordOfNode(node) : nullptr;
    if (!record)
        return;
    m_journal.push_back({kRename, record->id, 0, 0, name});
}

void CVQVirtualISCtgMngr::MoveCategory(HCTGNODE node, HCTGNODE newParent)
{
    m_modified = true;
    const SRecord* record = node ? RecordOfNode(node) : nullptr;
    const SRecord* parent = newParent ? RecordOfNode(newParent) : nullptr;
    if (!record || !parent)
        return;
    m_journal.push_back({kMove, record->id, record->parentId, parent->id, {}});
}

void CVQVirtualISCtgMngr::DeleteCategory(HCTGNODE node, const std::vector<HCTGNODE>& subtree)
{
    m_modified = true;
    SRecord* record = node ? RecordOfNode(node) : nullptr;
    if (!record)
        return;
    // The whole subtree is resolved before anything changes, so an unknown node leaves the
    // journal, index and records as they were. The collected pointers stay valid because no record
    // is added here.
    std::vector<SRecord*> below;
    below.reserve(subtree.size());
    for (const HCTGNODE child : subtree) {
        SRecord* childRecord = child ? RecordOfNode(child) : nullptr;
        if (!childRecord)
            return; // a node of no record: the control and the manager disagree, drop it
        below.push_back(childRecord);
    }
    // One entry covers the whole subtree; the nodes below get no delete entries of their own.
    m_journal.push_back({kDelete, record->id, 0, 0, {}});
    if (!record->category.expired()) {
        m_index.erase(record->category);
        // Erasing is harmless for a child made in the dialog, because its empty pointer was not
        // indexed.
        for (const SRecord* childRecord : below)
            m_index.erase(childRecord->category);
    }
    record->node = 0;
    for (SRecord* childRecord : below)
        childRecord->node = 0;
}

void CVQVirtualISCtgMngr::ReplaceHandle(HCTGNODE oldNode, HCTGNODE newNode)
{
    SRecord* record = oldNode ? RecordOfNode(oldNode) : nullptr;
    if (!record)
        return;
    // The record keeps its id, so journal entries made under the old node still find it after the
    // change.
    if (!record->category.expired())
        m_index[record->category] = newNode;
    record->node = newNode;
}

void CVQVirtualISCtgMngr::Apply(const SEntry& entry)
{
    SRecord* record = RecordOfId(entry.id);
    VQVerify(record != nullptr);
    switch (entry.kind) {
    case kCreate: {
        // A category that already exists is not created again if the journal is replayed.
        if (!record->category.expired())
            return;
        const SRecord* parent = RecordOfId(record->parentId);
        VQVerify(parent != nullptr);
        // The parent may itself come from an earlier entry. If A is record 5 and B is record 6
        // below it, replaying A's create fills record 5, and B's create then locks that category
        // as its parent.
        const CVQISCategoryPtr parentCategory = parent->category.lock();
        VQVerifyNotNull(parentCategory);
        const CVQISCategoryPtr created = m_module->AddCategory(entry.text, parentCategory);
        VQVerifyNotNull(created);
        record->category = created;
        // Node 0 means the category was deleted again in the dialog. It is still created here,
        // because the later delete entry needs a category to act on, but it is not indexed.
        if (record->node)
            m_index[record->category] = record->node;
        return;
    }
    case kDelete: {
        // The pointer is read at replay time, so an edit of a category made in the dialog works
        // once its create entry has run.
        const CVQISCategoryPtr category = record->category.lock();
        VQVerifyNotNull(category);
        VQVerify(m_module->DeleteCategory(category));
        return;
    }
    case kRename: {
        const CVQISCategoryPtr category = record->category.lock();
        VQVerifyNotNull(category);
        category->SetText(entry.text);
        return;
    }
    case kMove: {
        const CVQISCategoryPtr category = record->category.lock();
        // The new parent is also found by record id, which lets a category move under one created
        // earlier in the same journal.
        const SRecord* parent = RecordOfId(entry.thirdId);
        VQVerify(parent != nullptr);
        const CVQISCategoryPtr newParent = parent->category.lock();
        VQVerifyNotNull(category);
        VQVerifyNotNull(newParent);
        m_module->MoveCategory(category, newParent);
        return;
    }
    }
}

std::size_t CVQVirtualISCtgMngr::Commit()
{
    VQVerifyNotNull(m_module);
    std::size_t failed = 0;
    for (std::size_t i = 0; i < m_journal.size(); ++i) {
        const SEntry& entry = m_journal[i];
        // Each entry is tried separately, so edits of other categories still go through after a
        // failure. Entries that depend on a failed create fail too: if a create fails and its
        // rename follows, the record has no category to lock and the count is 2.
        try {
            Apply(entry);
        } catch (const CVQError& error) {
            ++failed;
            CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR,
                                         L"Category edit %u of %u (%s of record %llu, \"%s\") failed: 0x%08x %s",
                                         static_cast<unsigned>(i + 1), static_cast<unsigned>(m_journal.size()),
                                         KindName(entry.kind), static_cast<unsigned long long>(entry.id),
                                         entry.text.c_str(), static_cast<unsigned>(error.GetCode()),
                                         error.GetDescription().c_str());
        }
    }
    return failed;
}
