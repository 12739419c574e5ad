/*
 * Reads the current item's previews from the catalogue's preview module into a list, which callers
 * then query by position or by type.
 */
#include "app/models/CVQAppModelItemPreviewImpl.h"

#include "app/models/VQAppModelHelpers.h"
#include "catalog/module/CatalogGuids.h"

#include <algorithm>

void CVQAppModelItemPreviewImpl::TakeModule(const CVQCatalog& catalog)
{
    m_module = GetCatalogModuleInterface<VQISPreview::CCatModuleI>(catalog, GUID_CM_ISPreview,
                                                                   IID_VQISPreviewCatModuleI);
}

void CVQAppModelItemPreviewImpl::LoadDetails()
{
    // Read into a local list, so a failing read leaves m_previews untouched.
    VQISPreview::CISPreviewDataVector previews;
    ThrowIfFailed(m_module->GetPreviews(static_cast<ULONGLONG>(m_current.id), previews));
    m_previews = std::move(previews);
}

HRESULT CVQAppModelItemPreviewImpl::GetPreviewAt(std::size_t index, VQISPreview::CISPreviewDataPtr& preview) const
{
    // With two previews, index 2 is already refused and the caller's pointer stays unchanged.
    if (index >= m_previews.size())
        return E_INVALIDARG;
    preview = m_previews[index];
    return S_OK;
}

bool CVQAppModelItemPreviewImpl::FindPreview(DWORD type, VQISPreview::CISPreviewDataPtr* preview) const
{
    // The list outlives the module, so without this test a closed catalogue's previews would still
    // be found.
    if (!m_module)
        return false;
    const auto found = std::find_if(m_previews.begin(), m_previews.end(),
                                    [type](const auto& entry) { return entry && entry->GetType() == type; });
    if (found == m_previews.end())
        return false;
    // A null pointer merely asks whether such a preview exists.
    if (preview)
        *preview = *found;
    return true;
}
