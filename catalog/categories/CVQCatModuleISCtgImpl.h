#pragma once
// The categories module: the user's category tree of one catalogue under the invisible
// root "__Root__" (id 0), loaded from its data source on the first attach. Changes wait in
// three sets (added, changed, deleted ids) until the catalogue is saved; Flush writes them
// and forgets each one as soon as it is written, so that a save retried after a failed
// one writes nothing twice.
//
// Names announced through CCtgChangedEvt are marked only for categories of this module's
// own tree: another open catalogue's categories are left to their own module.
//
// Used by one thread at a time (the catalogue's).

#include "catalog/categories/CVQCtgDSI.h"
#include "catalog/categories/CVQISCategoryImpl.h"
#include "catalog/module/CCatModuleBase.h"
#include "catalog/module/CVQCatModuleI.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/events/ItemModelEvents.h"

#include <map>
#include <set>
#include <unordered_map>
#include <utility>

class CVQCatModuleISCtgImpl : public CVQCatModuleI,
                              public CVQCatModuleISCtgI,
                              public CCatModuleBase<CVQCatModuleISCtgImpl, CCtgChangedEvt> {
public:
    static constexpr const wchar_t* kRootName = L"__Root__";

    explicit CVQCatModuleISCtgImpl(CVQCtgDSPtr dataSource);
    ~CVQCatModuleISCtgImpl() override;
    CVQCatModuleISCtgImpl(const CVQCatModuleISCtgImpl&) = delete;
    CVQCatModuleISCtgImpl& operator=(const CVQCatModuleISCtgImpl&) = delete;

    // CVQCatModuleI
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    // The first attach loads the tree (E_FAIL when that fails); later ones keep it.
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override { return S_OK; }
    HRESULT Compact() override { return S_OK; }
    // Inserts the added categories, updates the changed ones, hands the deleted ids to the
    // data source. A write that fails raises the internal error; what was written before
    // it is no longer pending.
    void Flush() override;
    bool IsModified() override { return m_modified; }
    void ClearModified() override { m_modified = false; }
    void DumpStatistics(const CatStatWriter&) override {}
    // Taken back, a savepoint leaves the tree as the file holds it again (as it was when the
    // savepoint began): the categories made inside it leave the tree, those deleted inside it
    // are back (the same objects), names and places are those of the file.
    void OnSavepointBegun() override;
    void OnSavepointEnded(bool kept) override;

    // CVQCatModuleISCtgI
    CVQISCategoryPtr GetRoot() override { return m_root; }
    CVQISCategoryPtr AddCategory(const std::wstring& name, const std::weak_ptr<CVQISCategoryI>& parent) override;
    // Fires CCtgBeforeDeletedEvt and CCtgDeletedEvt for the category and each category
    // below it, depth-first, before they leave the tree.
    bool DeleteCategory(const CVQISCategoryPtr& category) override;
    void MoveCategory(const CVQISCategoryPtr& category, const CVQISCategoryPtr& newParent) override;
    int CheckMove(const CVQISCategoryPtr& category, const CVQISCategoryPtr& target) override;
    bool IsRoot(const CVQISCategoryPtr& category) override { return category && category->GetID() == 0; }
    bool FindCategoryByID(LONGLONG id, CVQISCategoryPtr& category) override;

    // CCtgChangedEvt: records a new name of one of this tree's categories; false (which
    // stops the firing) for a category deleted since the last save.
    bool OnEvent(const CCtgChangedEvt& event, CVQCmdCallbackI* callback) override;

private:
    // Ordered by id, so that each set is written in the order the categories were made.
    struct SByID {
        bool operator()(const CVQISCategoryPtr& a, const CVQISCategoryPtr& b) const
        {
            return std::pair(a->GetID(), a.get()) < std::pair(b->GetID(), b.get());
        }
    };
    using CategorySet = std::set<CVQISCategoryPtr, SByID>;

    // Loads the rows below the root; unused: objects to take for the ids they have, without
    // children (they are put in again), the rest made new.
    bool LoadTree(std::unordered_map<LONGLONG, CVQISCategoryImplPtr> unused = {});
    // Ours: the category is the root, or its chain of parents leads to our root.
    bool IsOurs(const CVQISCategoryPtr& category) const;
    // Ours and still in the tree (each parent on the way up holds its child).
    bool IsInTree(const CVQISCategoryPtr& category) const;
    CVQISCategoryImplPtr AsImpl(const CVQISCategoryPtr& category) const;
    // The category's new state must reach the file: false when it was deleted.
    bool MarkChanged(const CVQISCategoryPtr& category);
    void Index(const CVQISCategoryPtr& category);
    void Unindex(const CVQISCategoryPtr& category);

    CVQCtgDSPtr m_dataSource;
    std::weak_ptr<CVQCatalog> m_catalog;
    std::shared_ptr<CVQISCategoryImpl> m_root;
    std::shared_ptr<CVQRecIDGeneratorI> m_idGen;
    CategorySet m_added;
    CategorySet m_changed;
    std::set<LONGLONG> m_deleted;
    // The categories of the tree by id (the first one met when a damaged file repeats an
    // id), so that items resolve their categories without walking the tree.
    std::unordered_map<LONGLONG, CVQISCategoryPtr> m_byId;
    // While savepoints are open: the categories deleted, and how many there were when each
    // savepoint began.
    std::vector<CVQISCategoryPtr> m_deletedInside;
    std::vector<std::size_t> m_savepointDeleted;
    bool m_modified = false;
    bool m_attached = false;
};
