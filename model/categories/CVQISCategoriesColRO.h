#pragma once
// A read-only collection of shared categories: a category's children as the categories
// module hands them out. Others enumerate it (Reset, Next); only the module changes it,
// through its visitors (Accept).

#include "model/categories/CVQISCategoriesColROVisitorI.h"
#include "model/categories/CVQISCategoryI.h"

#include <cstddef>
#include <vector>

class CVQISCategoriesColRO {
public:
    CVQISCategoriesColRO() { m_entries.reserve(5); }
    virtual ~CVQISCategoriesColRO() = default;

    virtual bool Accept(CVQISCategoriesColROVisitorI& visitor) { return visitor.Visit(*this); }

    // False at the end; otherwise true, the category, and the position advances.
    bool Next(CVQISCategoryPtr& category);
    void Reset() { m_position = 0; }
    std::size_t GetCount() const { return m_entries.size(); }
    // The categories in order, without moving the enumeration (for walks that must not
    // disturb another reader's position).
    const std::vector<CVQISCategoryPtr>& GetEntries() const { return m_entries; }
    // Appends when not present and resets the enumeration; false when present.
    bool Add(const CVQISCategoryPtr& category);
    // False when not present.
    bool Remove(const CVQISCategoryPtr& category);

private:
    std::vector<CVQISCategoryPtr> m_entries;
    std::size_t m_position = 0;
};
