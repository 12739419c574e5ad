/*
 * Keeps a property's value in a variant whose alternative must match the item's kind. The
 * constructor and both setters check that match, and the typed getters report an error when called
 * for another kind. The factories pair each kind with a fitting value, and GetValueText turns the
 * value into text for display.
 */
#include "uifw/propgrid/CPropGridItem.h"

#include "core/errors/VQError.h"

namespace QBUI {

namespace {

// Gives the index of the kind's type within PropGridValue. The numbers follow the order of the
// variant's alternatives, so reordering those means changing them here too. Text, MultiLine and
// CheckGroup all hold a string, index 0.
std::size_t AlternativeOf(EPropGridItemKind kind)
{
    switch (kind) {
    case EPropGridItemKind::Number:
        return 1;
    case EPropGridItemKind::Check:
        return 2;
    case EPropGridItemKind::Size:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// The default is copied from m_value because the parameter has already been moved from; this
// relies on m_value being declared before m_default.
CPropGridItem::CPropGridItem(EPropGridItemKind kind, PropGridValue value)
    : m_kind(kind), m_value(std::move(value)), m_default(m_value)
{
    VQVerify(m_value.index() == AlternativeOf(kind));
}

CPropGridItemPtr CPropGridItem::MakeText(std::wstring value)
{
    return std::make_shared<CPropGridItem>(EPropGridItemKind::Text, std::move(value));
}

CPropGridItemPtr CPropGridItem::MakeMultiLine(std::wstring value, int lineCount, int height)
{
    auto item = std::make_shared<CPropGridItem>(EPropGridItemKind::MultiLine, std::move(value));
    // A zero or negative count becomes 1, and a negative height becomes 0, the standard row
    // height.
    item->m_lineCount = lineCount > 0 ? lineCount : 1;
    item->m_height = height > 0 ? height : 0;
    return item;
}

CPropGridItemPtr CPropGridItem::MakeNumber(LONG value)
{
    return std::make_shared<CPropGridItem>(EPropGridItemKind::Number, value);
}

CPropGridItemPtr CPropGridItem::MakeCheck(bool value)
{
    return std::make_shared<CPropGridItem>(EPropGridItemKind::Check, value);
}

CPropGridItemPtr CPropGridItem::MakeSize(SPropGridSize value)
{
    return std::make_shared<CPropGridItem>(EPropGridItemKind::Size, value);
}

CPropGridItemPtr CPropGridItem::MakeCheckGroup()
{
    return std::make_shared<CPropGridItem>(EPropGridItemKind::CheckGroup, std::wstring());
}

void CPropGridItem::SetValue(PropGridValue value)
{
    VQVerify(value.index() == AlternativeOf(m_kind));
    m_value = std::move(value);
}

void CPropGridItem::SetDefaultValue(PropGridValue value)
{
    VQVerify(value.index() == AlternativeOf(m_kind));
    m_default = std::move(value);
}

const std::wstring& CPropGridItem::GetText() const
{
    // get_if yields null for another alternative instead of throwing, so a mismatch is reported by
    // VQVerifyNotNull.
    const std::wstring* text = std::get_if<std::wstring>(&m_value);
    VQVerifyNotNull(text);
    return *text;
}

LONG CPropGridItem::GetNumber() const
{
    const LONG* number = std::get_if<LONG>(&m_value);
    VQVerifyNotNull(number);
    return *number;
}

bool CPropGridItem::GetCheck() const
{
    const bool* check = std::get_if<bool>(&m_value);
    VQVerifyNotNull(check);
    return *check;
}

SPropGridSize CPropGridItem::GetSize() const
{
    const SPropGridSize* size = std::get_if<SPropGridSize>(&m_value);
    VQVerifyNotNull(size);
    return *size;
}

std::wstring CPropGridItem::GetValueText() const
{
    switch (m_kind) {
    case EPropGridItemKind::Number:
        return std::to_wstring(GetNumber());
    case EPropGridItemKind::Check:
        return std::wstring();
    case EPropGridItemKind::Size: {
        const SPropGridSize size = GetSize();
        // A width of 640 and a height of 480 give "640 x 480".
        return std::to_wstring(size.cx) + L" x " + std::to_wstring(size.cy);
    }
    default:
        return GetText();
    }
}

void CPropGridItem::AddChild(CPropGridItemPtr child)
{
    VQVerify(m_kind == EPropGridItemKind::CheckGroup);
    VQVerifyNotNull(child.get());
    m_children.push_back(std::move(child));
}

} // namespace QBUI
