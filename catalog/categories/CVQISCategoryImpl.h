#pragma once
// A category of the categories module's tree: id, name, its children in the order they
// were added, and a weak reference to its parent (empty for the root). The module makes
// every category and alone changes children and parents; a new name is checked here and
// announced (CCtgChangedEvt), so that the module writes it at the next save.

#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/categories/CVQISCategoryI.h"

class CVQISCategoryImpl : public CVQISCategoryI, public std::enable_shared_from_this<CVQISCategoryImpl> {
public:
    CVQISCategoryImpl(LONGLONG id, std::wstring text, const CVQISCategoryPtr& parent);

    LONGLONG GetID() const override { return m_id; }
    std::wstring GetText() const override { return m_text; }
    // The internal error for a name IsValidObjectName refuses (nothing changes), and when
    // the change is refused (the category was deleted; the name is kept then).
    void SetText(const std::wstring& text) override;
    CVQISCategoryPtr GetParent() const override { return m_parent.lock(); }
    std::shared_ptr<CVQISCategoriesColROEx> GetChildren() override;
    std::wstring GetPath() const override;

    void SetParent(const CVQISCategoryPtr& parent) { m_parent = parent; }
    // The name the file holds again (a savepoint taken back): set without announcing it.
    void TakeBackText(std::wstring text) { m_text = std::move(text); }
    // The children without moving their enumeration.
    const std::shared_ptr<CVQISCategoriesColROEx>& Children() const { return m_children; }
    // True when a child's name is exactly the name (case counts).
    bool HasChildNamed(const std::wstring& name) const;

private:
    LONGLONG m_id;
    std::wstring m_text;
    std::shared_ptr<CVQISCategoriesColROEx> m_children;
    std::weak_ptr<CVQISCategoryI> m_parent;
};

using CVQISCategoryImplPtr = std::shared_ptr<CVQISCategoryImpl>;
