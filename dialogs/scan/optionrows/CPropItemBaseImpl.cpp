/*
 * Gives option rows their texts and their access to the profile's options. The texts are loaded
 * once at construction, whereas the options are looked up again on each ReadOptions call.
 */
#include "dialogs/scan/optionrows/CPropItemBaseImpl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "scan/profiles/ProfileServiceEntry.h"

namespace QBUI::COProps {

CPropItemBaseImpl::CPropItemBaseImpl(const SRowBuildContext& context, UINT captionId, UINT descriptionId,
                                     UINT categoryId)
    : m_spaceName(context.spaceName),
      m_objectName(context.objectName),
      m_profile(context.profile),
      m_caption(LoadResStringOrThrow(captionId)),
      m_description(LoadResStringOrThrow(descriptionId)),
      m_categoryId(categoryId)
{
    // Checked once here because ReadOptions and Profile dereference the pointer without a test.
    VQVerifyNotNull(m_profile.get());
}

CVQPropSetPtr CPropItemBaseImpl::ReadOptions(bool addIfMissing) const
{
    VQScan::SServiceEntry entry;
    VQScan::GetProfileServiceEntry(*m_profile, m_spaceName, m_objectName, addIfMissing, entry);
    // Callers use the returned set at once, without testing it for null.
    VQVerifyNotNull(entry.options.get());
    return entry.options;
}

void CPropItemBaseImpl::SetTexts(CPropGridItem& item) const
{
    item.SetCaption(m_caption);
    item.SetDescription(m_description);
}

} // namespace QBUI::COProps
