/*
 * Groups items by category and tells one listener when the content changes. A change outside an
 * update is reported at once; inside one it only sets a flag, which the outermost EndUpdate turns
 * into a single call. Expansion is stored by category id and selection by id and caption, not by
 * item pointer, so both still match after the items are rebuilt.
 */
#include "uifw/propgrid/CPropGridModel.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

#include <algorithm>

namespace QBUI {

void CPropGridModel::AddItem(UINT categoryId, CPropGridItemPtr item)
{
    VQVerifyNotNull(item.get());
    auto category = std::find_if(m_categories.begin(), m_categories.end(),
                                 [categoryId](const SCategory& c) { return c.id == categoryId; });
    if (category == m_categories.end()) {
        SCategory added;
        added.id = categoryId;
        if (!LoadResString(categoryId, added.caption))
            added.caption = std::to_wstring(categoryId);
        m_categories.push_back(std::move(added));
        // push_back invalidates the iterator that find_if returned, so it is taken again from the
        // new last element.
        category = std::prev(m_categories.end());
    }
    category->items.push_back(std::move(item));
    ContentChanged();
}

CPropGridItemPtr CPropGridModel::FindItem(UINT id) const
{
    for (const SCategory& category : m_categories) {
        for (const CPropGridItemPtr& item : category.items) {
            if (item->GetID() == id)
                return item;
            for (const CPropGridItemPtr& child : item->GetChildren()) {
                if (child->GetID() == id)
                    return child;
            }
        }
    }
    return nullptr;
}

void CPropGridModel::BeginUpdate(bool reset)
{
    ++m_updates;
    // Resetting a model that is already empty is no change and does not by itself cause a call to
    // the listener.
    if (reset && !m_categories.empty()) {
        m_categories.clear();
        m_changedInUpdate = true;
    }
}

void CPropGridModel::EndUpdate()
{
    VQVerify(m_updates > 0);
    // With two nested updates the counter goes 2, 1, 0, and only the step to 0 can reach the
    // listener.
    if (--m_updates > 0 || !m_changedInUpdate)
        return;
    // Cleared before the call, so that an update started by the listener begins with no change
    // recorded.
    m_changedInUpdate = false;
    if (m_listener)
        m_listener();
}

bool CPropGridModel::IsExpanded(UINT categoryId) const
{
    auto found = m_expanded.find(categoryId);
    return found == m_expanded.end() || found->second;
}

void CPropGridModel::SetExpanded(UINT categoryId, bool expanded) { m_expanded[categoryId] = expanded; }

CPropGridItemPtr CPropGridModel::GetSelected() const
{
    if (!m_selected.set)
        return nullptr;
    for (const SCategory& category : m_categories) {
        if (category.id != m_selected.categoryId)
            continue;
        for (const CPropGridItemPtr& item : category.items) {
            if (item->GetCaption() == m_selected.caption)
                return item;
        }
    }
    return nullptr;
}

void CPropGridModel::SetSelected(const CPropGridItemPtr& item)
{
    m_selected = {};
    if (!item)
        return;
    // Only the items directly in a category are searched; a check box inside a group cannot be
    // selected and ends in the failing check below.
    for (const SCategory& category : m_categories) {
        if (std::find(category.items.begin(), category.items.end(), item) != category.items.end()) {
            m_selected = {category.id, item->GetCaption(), true};
            return;
        }
    }
    VQVerify(false);
}

void CPropGridModel::ContentChanged()
{
    if (m_updates > 0) {
        m_changedInUpdate = true;
        return;
    }
    if (m_listener)
        m_listener();
}

} // namespace QBUI
