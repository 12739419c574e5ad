/*
 * Holds the collection's operations that look before they change the vector.
 */
#include "model/collections/CVQISCol.h"

#include <algorithm>

bool CVQISCol::AddUnique(const CVQISPtr& item)
{
    // Compares pointers, not contents: two objects describing the same thing both get in.
    if (std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return false;
    m_items.push_back(item);
    return true;
}

bool CVQISCol::RemoveAt(std::size_t index)
{
    if (index >= m_items.size())
        return false;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}
