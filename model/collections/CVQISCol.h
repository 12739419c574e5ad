#pragma once
// An ordered collection of shared catalogue items: the children of a folder, a selection,
// the rows of a search result. The same item may stand in it more than once unless it was
// added with AddUnique. Not synchronised: one thread builds and reads it at a time.

#include "model/item/CVQISI.h"

#include <cstddef>
#include <vector>

class CVQISCol {
public:
    using Items = std::vector<CVQISPtr>;

    CVQISCol() = default;
    virtual ~CVQISCol() = default;

    std::size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    // An index at or beyond the count throws std::out_of_range.
    const CVQISPtr& GetAt(std::size_t index) const { return m_items.at(index); }
    Items::const_iterator begin() const { return m_items.begin(); }
    Items::const_iterator end() const { return m_items.end(); }

    void Add(const CVQISPtr& item) { m_items.push_back(item); }
    // Appends unless the same item object is already in; true when appended.
    bool AddUnique(const CVQISPtr& item);
    // False when the index is at or beyond the count; the others keep their order.
    bool RemoveAt(std::size_t index);
    void Reserve(std::size_t count) { m_items.reserve(count); }

private:
    Items m_items;
};
