/*
 * Carries what the media drivers share: each passes its name, code, attribute table, extension
 * list and text ids to the constructor, and the methods here answer from them.
 */
#include "scan/drivers/media/CISPDMediaBaseImpl.h"

#include "model/attrinfo/ProviderAnnouncements.h"

#include "core/resources/VQResources.h"

namespace VQScan {

// The extension list is kept as a bare pointer, so it must outlive the driver.
CISPDMediaBaseImpl::CISPDMediaBaseImpl(std::wstring name, std::uint32_t code, std::span<const SProvAttrTableEntry> attrs,
                                       const wchar_t* const* extensions, UINT displayNameId, UINT descriptionId)
    : CVQISPDBaseImpl(std::move(name), code, 0x0100), m_extensions(extensions), m_displayNameId(displayNameId),
      m_descriptionId(descriptionId)
{
    SetAttrTable(attrs.data(), attrs.size());
    // The derived constructor has not run yet, so a virtual call made on the driver during the
    // announcement reaches this class's version, not the derived one.
    AnnounceAttrInfoProviderCreated(this);
}

CISPDMediaBaseImpl::~CISPDMediaBaseImpl() { AnnounceAttrInfoProviderDestroyed(this); }

HRESULT CISPDMediaBaseImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    group = CreateBlockGroup();
    return S_OK;
}

bool CISPDMediaBaseImpl::AcceptsFile(const std::wstring& fileName) { return FileExtensionInList(fileName, m_extensions); }

void CISPDMediaBaseImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = false;
    switchable = true;
}

bool CISPDMediaBaseImpl::GetObjectTexts(std::wstring& displayName, std::wstring& description)
{
    displayName = LoadResStringOrThrow(m_displayNameId);
    description = LoadResStringOrThrow(m_descriptionId);
    return true;
}

} // namespace VQScan
