/*
 * Passes an item's id to the notes module that the shared notes model hands out, and loads the
 * overlay's picture from the common resources.
 */
#include "views/list/images/CISOverlayProviderItemNotesImpl.h"

namespace QBUI {

CISOverlayProviderItemNotesImpl::CISOverlayProviderItemNotesImpl(std::shared_ptr<CVQAppModelItemNotesImpl> notes)
    : m_notes(std::move(notes))
{
    VQVerifyNotNull(m_notes);
}

bool CISOverlayProviderItemNotesImpl::AppliesTo(const CVQISPtr& item)
{
    CVQCatModuleISNotesPtr module;
    // The order of the tests matters: module is empty until GetNotesModule fills it.
    return item && m_notes->GetNotesModule(module) && module && module->HasISNotes(item->GetID());
}

std::shared_ptr<const SResImage> CISOverlayProviderItemNotesImpl::GetOverlayIcon()
{
    return LoadIconFromCommonRC(kOverlayIconId, 0);
}

} // namespace QBUI
