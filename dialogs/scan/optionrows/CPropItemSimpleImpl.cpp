/*
 * Shows one option as a number, check or text item and writes it back when edited. CreateGridItem
 * reads the value and keeps the item; Apply later takes the new value from that same item, so
 * without a created item it does nothing.
 */
#include "dialogs/scan/optionrows/CPropItemSimpleImpl.h"

#include "core/errors/VQError.h"

namespace QBUI::COProps {

CPropItemSimpleImpl::CPropItemSimpleImpl(const SRowBuildContext& context, UINT captionId, UINT descriptionId,
                                         UINT categoryId, PropID option)
    : CPropItemBaseImpl(context, captionId, descriptionId, categoryId), m_option(option)
{
}

CPropGridItemPtr CPropItemSimpleImpl::CreateGridItem()
{
    // A repeated call returns the same item, so edits made in it are not lost.
    if (m_item)
        return m_item;
    PropValue value;
    if (!ReadOptions(false)->GetValue(m_option, value))
        throw CVQError(E_FAIL, kInternalErrorText);
    CPropGridItemPtr item;
    // The stored type picks the kind of item: LONG a number, bool a check, otherwise text.
    if (const LONG* number = std::get_if<LONG>(&value))
        item = CPropGridItem::MakeNumber(*number);
    else if (const bool* check = std::get_if<bool>(&value))
        item = CPropGridItem::MakeCheck(*check);
    else
        item = CPropGridItem::MakeText(std::get<std::wstring>(value));
    SetTexts(*item);
    m_item = item;
    return m_item;
}

void CPropItemSimpleImpl::Apply()
{
    if (!m_item || !m_item->IsValueChanged())
        return;
    // Asked for only after the change test, because this call may add an entry to the profile.
    const CVQPropSetPtr options = ReadOptions(true);
    switch (m_item->GetKind()) {
    case EPropGridItemKind::Number:
        options->SetValue(m_option, m_item->GetNumber());
        break;
    case EPropGridItemKind::Check:
        options->SetValue(m_option, m_item->GetCheck());
        break;
    default:
        options->SetValue(m_option, m_item->GetText());
        break;
    }
    Profile().SetModified();
}

} // namespace QBUI::COProps
