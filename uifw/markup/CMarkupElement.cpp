/*
 * Stores one tree node, with attributes in a linearly searched list and children held by
 * unique_ptr, so destroying the root frees the whole tree.
 */
#include "uifw/markup/CMarkupElement.h"

namespace XTPExt {

CMarkupElement::CMarkupElement(std::wstring tag, Kind kind) : m_tag(std::move(tag)), m_kind(kind)
{
}

CMarkupElement::~CMarkupElement() = default;

void CMarkupElement::SetAttr(const std::wstring& name, std::wstring value)
{
    for (auto& [n, v] : m_attrs) {
        if (n == name) {
            // Overwriting in place keeps the first position: a=1, b=2, then a=3 gives a=3, b=2.
            v = std::move(value);
            return;
        }
    }
    m_attrs.emplace_back(name, std::move(value));
}

const std::wstring* CMarkupElement::FindAttr(const std::wstring& name) const
{
    for (const auto& [n, v] : m_attrs) {
        if (n == name)
            return &v;
    }
    return nullptr;
}

std::wstring CMarkupElement::GetAttr(const std::wstring& name, const std::wstring& fallback) const
{
    const std::wstring* value = FindAttr(name);
    return value ? *value : fallback;
}

void CMarkupElement::AppendChild(std::unique_ptr<CMarkupElement> child)
{
    // The child must not be null, since FindByName dereferences it unchecked.
    m_children.push_back(std::move(child));
}

CMarkupElement* CMarkupElement::FindByName(const std::wstring& name)
{
    // Without the empty test, an empty name would match the first unnamed element.
    if (!name.empty() && GetName() == name)
        return this;
    for (const auto& child : GetChildren()) {
        if (CMarkupElement* found = child->FindByName(name))
            return found;
    }
    return nullptr;
}

} // namespace XTPExt
