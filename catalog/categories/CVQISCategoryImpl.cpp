/*
 * A category's renaming, child enumeration and path, the path built by climbing the weak parent
 * links.
 */
#include "catalog/categories/CVQISCategoryImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"
#include "model/events/ItemModelEvents.h"

CVQISCategoryImpl::CVQISCategoryImpl(LONGLONG id, std::wstring text, const CVQISCategoryPtr& parent)
    : m_id(id), m_text(std::move(text)), m_children(std::make_shared<CVQISCategoriesColROEx>()), m_parent(parent)
{
}

void CVQISCategoryImpl::SetText(const std::wstring& text)
{
    VQVerify(IsValidObjectName(text));
    // Set before firing, because the event carries only this object and not the new name.
    m_text = text;
    VQVerify(CVQEvent<CCtgChangedEvt>::Fire(CCtgChangedEvt{shared_from_this()}));
}

std::shared_ptr<CVQISCategoriesColROEx> CVQISCategoryImpl::GetChildren()
{
    // Callers share one collection, so this also restarts an enumeration already under way.
    m_children->Reset();
    return m_children;
}

std::wstring CVQISCategoryImpl::GetPath() const
{
    const auto parent = GetParent();
    if (!parent)
        return {};
    const std::wstring above = parent->GetPath();
    // The root's path is empty, so its child A gives "A", and B below that "A/B".
    return above.empty() ? m_text : above + L"/" + m_text;
}

bool CVQISCategoryImpl::HasChildNamed(const std::wstring& name) const
{
    for (const CVQISCategoryPtr& child : m_children->GetEntries())
        if (child->GetText() == name)
            return true;
    return false;
}
