/*
 * Sets up the web link driver with its one-entry attribute table and ties its announcements as an
 * attribute provider to its lifetime.
 */
#include "model/vfolders/CISPDWebLinkImpl.h"

#include "model/drivers/ISPDCodes.h"

#include "model/attrinfo/ProviderAnnouncements.h"

#include "core/resources/VQResources.h"

#include <iterator>

namespace {

// The URL is shown in lists (flag 2).
const SProvAttrTableEntry kWebLinkAttrs[] = {{CISPDWebLinkImpl::kURLAttr, 2}};

} // namespace

CISPDWebLinkImpl::CISPDWebLinkImpl() : CVQISPDBaseImpl(kName, kISPDCodeWebLink, 0x0100)
{
    // The table comes before the announcement, so whoever reacts to it finds the attribute already
    // listed.
    SetAttrTable(kWebLinkAttrs, std::size(kWebLinkAttrs));
    AnnounceAttrInfoProviderCreated(this);
}

CISPDWebLinkImpl::~CISPDWebLinkImpl()
{
    // Announced in this destructor's body, while the driver and its bases are still whole.
    AnnounceAttrInfoProviderDestroyed(this);
}

HRESULT CISPDWebLinkImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    group = CreateBlockGroup();
    return S_OK;
}

std::wstring CISPDWebLinkImpl::GetTypeText(const std::shared_ptr<CVQISI>& item)
{
    (void)item;
    return LoadResStringOrThrow(kTypeTextId);
}
