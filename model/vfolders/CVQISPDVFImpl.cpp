/*
 * Supplies the virtual folder driver's code, version and type text; having no attributes, it sets
 * no table, announces no provider and gives out a fresh null group per call.
 */
#include "model/vfolders/CVQISPDVFImpl.h"

#include "model/drivers/ISPDCodes.h"

#include "model/groups/CVQAttrGroupNullImpl.h"

#include "core/resources/VQResources.h"

CVQISPDVFImpl::CVQISPDVFImpl() : CVQISPDBaseImpl(kName, kISPDCodeVirtualFolder, 0x0100) {}

HRESULT CVQISPDVFImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    group = std::make_shared<CVQAttrGroupNullImpl>();
    return S_OK;
}

std::wstring CVQISPDVFImpl::GetTypeText(const std::shared_ptr<CVQISI>& item)
{
    (void)item;
    return LoadResStringOrThrow(kTypeTextId);
}
