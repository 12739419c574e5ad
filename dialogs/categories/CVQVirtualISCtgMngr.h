#pragma once
// The category edits of a category dialog, kept apart from the catalogue until the dialog
// is confirmed: one record per node of the categories control (the category it shows, the
// node, a record id of its own, the parent's record id) and a journal of every create,
// rename, move and delete in the order the user made them. Commit replays the journal
// against the categories module; dropping the manager (a cancelled dialog) changes nothing.
//
// Record ids count from 1 in the order records are added: the control adds the root
// first, then the categories it reads, then those the user creates. GUI thread only.

#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQISCategoryI.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A node of the categories control; 0 for none.
using HCTGNODE = unsigned;

class CVQVirtualISCtgMngr {
public:
    enum EEntryKind { kCreate = 0, kDelete = 1, kRename = 2, kMove = 3 };

    struct SRecord {
        std::weak_ptr<CVQISCategoryI> category; // empty for one created here until Commit
        HCTGNODE node = 0;                      // 0 once the node was deleted
        ULONGLONG id = 0;
        ULONGLONG parentId = 0;                 // the parent's record id when added; 0 for the root
    };

    struct SEntry {
        EEntryKind kind = kCreate;
        ULONGLONG id = 0;
        ULONGLONG secondId = 0; // create: the parent's record id; move: the old parent's
        ULONGLONG thirdId = 0;  // move: the new parent's record id
        std::wstring text;      // create: the name; rename: the new name
    };

    explicit CVQVirtualISCtgMngr(CVQCatModuleISCtgPtr module);

    bool FindByHandle(HCTGNODE node, SRecord* record = nullptr) const;
    bool FindById(ULONGLONG id, HCTGNODE* node = nullptr, SRecord* record = nullptr) const;
    bool GetIdByHandle(HCTGNODE node, ULONGLONG& id) const;
    bool GetHandleById(ULONGLONG id, HCTGNODE& node) const;
    // Empty for a node no record has.
    std::weak_ptr<CVQISCategoryI> GetCategoryByHandle(HCTGNODE node) const;
    std::weak_ptr<CVQISCategoryI> GetCategoryById(ULONGLONG id) const;
    // 0 when the category shows in no node.
    HCTGNODE GetHandleByCategory(const std::weak_ptr<CVQISCategoryI>& category) const;
    bool IsModified() const { return m_modified; }
    const std::vector<SEntry>& GetJournal() const { return m_journal; }

    // A node filled from the module; the new record id.
    ULONGLONG AddRecord(HCTGNODE node, HCTGNODE parent, const std::weak_ptr<CVQISCategoryI>& category);
    // A category made in the dialog under the parent node (CVQError when no record has the
    // parent: nothing is journalled then); the new record id.
    ULONGLONG AddCategory(HCTGNODE node, HCTGNODE parent, const std::wstring& name);
    // These drop an edit of a node that no record has.
    void RenameCategory(HCTGNODE node, const std::wstring& name);
    void MoveCategory(HCTGNODE node, HCTGNODE newParent);
    // The node and the nodes of its subtree lose their records' nodes.
    void DeleteCategory(HCTGNODE node, const std::vector<HCTGNODE>& subtree);
    // The control made the node again (moving a subtree).
    void ReplaceHandle(HCTGNODE oldNode, HCTGNODE newNode);

    // Replays the journal in order; an entry that fails is logged and skipped. The number
    // of entries that failed.
    std::size_t Commit();

private:
    SRecord* RecordOfNode(HCTGNODE node);
    SRecord* RecordOfId(ULONGLONG id);
    void Apply(const SEntry& entry);

    bool m_modified = false;
    CVQCatModuleISCtgPtr m_module;
    ULONGLONG m_lastId = 0;
    std::vector<SEntry> m_journal;
    std::map<std::weak_ptr<CVQISCategoryI>, HCTGNODE, std::owner_less<>> m_index;
    std::vector<SRecord> m_records;
};
