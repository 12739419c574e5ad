/*
 * Shows two integer options as one size row and writes them back as a pair. CreateGridItem reads
 * them once and keeps the item; Apply takes the size from that kept item.
 */
#include "dialogs/scan/optionrows/CPropItemSizeImpl.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"

namespace QBUI::COProps {

CPropItemSizeImpl::CPropItemSizeImpl(const SRowBuildContext& context, UINT captionId, UINT descriptionId,
                                     UINT categoryId, PropID widthOption, PropID heightOption)
    : CPropItemBaseImpl(context, captionId, descriptionId, categoryId),
      m_widthOption(widthOption),
      m_heightOption(heightOption)
{
}

CPropGridItemPtr CPropItemSizeImpl::CreateGridItem()
{
    if (m_item)
        return m_item;
    const CVQPropSetPtr options = ReadOptions(false);
    SPropGridSize size;
    if (!GetPropInt(*options, m_widthOption, size.cx) || !GetPropInt(*options, m_heightOption, size.cy))
        throw CVQError(E_FAIL, kInternalErrorText);
    CPropGridItemPtr item = CPropGridItem::MakeSize(size);
    SetTexts(*item);
    // Kept only once everything above has succeeded: after a throw m_item stays null, so Apply
    // writes nothing and a later call reads the options afresh.
    m_item = item;
    return m_item;
}

void CPropItemSizeImpl::Apply()
{
    if (!m_item || !m_item->IsValueChanged())
        return;
    const CVQPropSetPtr options = ReadOptions(true);
    const SPropGridSize size = m_item->GetSize();
    options->SetValue(m_widthOption, size.cx);
    options->SetValue(m_heightOption, size.cy);
    Profile().SetModified();
}

} // namespace QBUI::COProps
