#pragma once
// A categories module for tests: categories made by id and name, found by id. Made in
// the tree, a category is appended to its parent's children, so that walks over a small
// tree can be checked; the module's own changes (add, delete, move) are not modelled.

#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/categories/CVQISCategoryI.h"

#include <map>
#include <memory>
#include <string>

namespace qbtest {

class CCategoryDouble : public CVQISCategoryI {
public:
    CCategoryDouble(LONGLONG id, std::wstring text) : m_id(id), m_text(std::move(text)) {}
    LONGLONG GetID() const override { return m_id; }
    std::wstring GetText() const override { return m_text; }
    void SetText(const std::wstring& text) override { m_text = text; }
    CVQISCategoryPtr GetParent() const override { return m_parent.lock(); }
    std::shared_ptr<CVQISCategoriesColROEx> GetChildren() override
    {
        m_children->Reset();
        return m_children;
    }
    std::wstring GetPath() const override { return m_text; }

    void SetParent(const std::shared_ptr<CCategoryDouble>& parent)
    {
        m_parent = parent;
        parent->m_children->Add(m_self.lock());
    }

private:
    friend class CCategoriesDouble;

    LONGLONG m_id;
    std::wstring m_text;
    std::weak_ptr<CVQISCategoryI> m_parent;
    std::weak_ptr<CCategoryDouble> m_self;
    std::shared_ptr<CVQISCategoriesColROEx> m_children = std::make_shared<CVQISCategoriesColROEx>();
};

class CCategoriesDouble : public CVQCatModuleISCtgI {
public:
    // A category held only by byId (erasing it there destroys it).
    CVQISCategoryPtr Make(LONGLONG id, const std::wstring& name)
    {
        auto category = std::make_shared<CCategoryDouble>(id, name);
        category->m_self = category;
        byId[id] = category;
        return category;
    }
    // A category of the tree: below the root (parentId 0) or the category of parentId.
    CVQISCategoryPtr MakeInTree(LONGLONG id, const std::wstring& name, LONGLONG parentId = 0)
    {
        auto parent = parentId ? std::dynamic_pointer_cast<CCategoryDouble>(byId.at(parentId)) : root;
        auto category = std::static_pointer_cast<CCategoryDouble>(Make(id, name));
        category->SetParent(parent);
        return category;
    }
    CVQISCategoryPtr GetRoot() override { return root; }
    CVQISCategoryPtr AddCategory(const std::wstring&, const std::weak_ptr<CVQISCategoryI>&) override { return {}; }
    bool DeleteCategory(const CVQISCategoryPtr&) override { return false; }
    void MoveCategory(const CVQISCategoryPtr&, const CVQISCategoryPtr&) override {}
    int CheckMove(const CVQISCategoryPtr&, const CVQISCategoryPtr&) override { return kMoveIntoOwnSubtree; }
    bool IsRoot(const CVQISCategoryPtr& category) override { return category == root; }
    bool FindCategoryByID(LONGLONG id, CVQISCategoryPtr& category) override
    {
        auto it = byId.find(id);
        category = it == byId.end() ? nullptr : it->second;
        return static_cast<bool>(category);
    }

    std::shared_ptr<CCategoryDouble> root = std::make_shared<CCategoryDouble>(0, L"__Root__");
    std::map<LONGLONG, CVQISCategoryPtr> byId;
};

} // namespace qbtest
