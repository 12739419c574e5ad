/*
 * Keeps a duplicate-free list of categories, compared by object identity, with a single read
 * position that Next advances, Add rewinds and Remove corrects.
 */
#include "model/categories/CVQISCategoriesColRO.h"

#include <algorithm>

bool CVQISCategoriesColRO::Next(CVQISCategoryPtr& category)
{
    if (m_position >= m_entries.size()) {
        category.reset();
        return false;
    }
    category = m_entries[m_position++];
    return true;
}

bool CVQISCategoriesColRO::Add(const CVQISCategoryPtr& category)
{
    if (!category || std::find(m_entries.begin(), m_entries.end(), category) != m_entries.end())
        return false;
    m_entries.push_back(category);
    m_position = 0;
    return true;
}

bool CVQISCategoriesColRO::Remove(const CVQISCategoryPtr& category)
{
    auto it = std::find(m_entries.begin(), m_entries.end(), category);
    if (it == m_entries.end())
        return false;
    const auto index = static_cast<std::size_t>(it - m_entries.begin());
    m_entries.erase(it);
    // Entries behind the removed one move down: with position 2 and index 0 removed, position 1
    // still names the same next category.
    if (m_position > index)
        --m_position;
    return true;
}
