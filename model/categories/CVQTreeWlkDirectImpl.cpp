/*
 * Walks the tree with an explicit stack instead of recursion: Next pops a category, pushes its
 * children and returns it, while First only clears the stack and the started flag and leaves it to
 * Next to push the starting category again.
 */
#include "model/categories/CVQTreeWlkDirectImpl.h"

#include "model/categories/CVQISCategoriesColROEx.h"

CVQTreeWlkDirectImpl::CVQTreeWlkDirectImpl(CVQISCategoryPtr start) : m_start(std::move(start)) {}

CVQISCategoryPtr CVQTreeWlkDirectImpl::First()
{
    m_started = false;
    m_pending.clear();
    return Next();
}

CVQISCategoryPtr CVQTreeWlkDirectImpl::Next()
{
    if (!m_started) {
        m_started = true;
        if (m_start)
            m_pending.push_back(m_start);
    }
    if (m_pending.empty())
        return nullptr;
    // Taken off the stack before the children go on, which may reallocate the vector.
    CVQISCategoryPtr current = std::move(m_pending.back());
    m_pending.pop_back();
    if (auto children = current->GetChildren()) {
        const auto& entries = children->GetEntries();
        // Reversed onto the stack, so that the first child comes out first.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (*it)
                m_pending.push_back(*it);
    }
    return current;
}
