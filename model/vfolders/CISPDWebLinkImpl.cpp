#include "model/vfolders/CISPDWebLinkImpl.h"

#include "model/events/ItemModelEvents.h"

#include "core/resources/VQResources.h"

#include <iterator>

namespace {

// The URL is shown in lists (flag 2).
const SProvAttrTableEntry kWebLinkAttrs[] = {{CISPDWebLinkImpl::kURLAttr, 2}};

} // namespace

CISPDWebLinkImpl::CISPDWebLinkImpl() : CVQISPDBaseImpl(kName, MakeISPDCode("WLNK"), 0x0100)
{
    SetAttrTable(kWebLinkAttrs, std::size(kWebLinkAttrs));
    CVQEvent<CAttrInfoProviderCreatedEvt>::Fire(CAttrInfoProviderCreatedEvt{this});
}

CISPDWebLinkImpl::~CISPDWebLinkImpl()
{
    // The map may be gone at exit; nothing is left to tell then.
    try {
        CVQEvent<CAttrInfoProviderDestroyedEvt>::Fire(CAttrInfoProviderDestroyedEvt{this});
    } catch (...) {
    }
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

bool CISPDWebLinkImpl::AcceptsFile(const std::wstring& fileName)
{
    (void)fileName;
    return false;
}

bool CISPDWebLinkImpl::PassesSecondFileTest(const std::wstring& fileName)
{
    (void)fileName;
    return false;
}
