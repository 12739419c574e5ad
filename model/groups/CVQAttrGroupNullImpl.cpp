/*
 * Answers reads, stores and look-ups with false, saves as a buffer of kind kKindNull and length
 * zero, and accepts whatever it is asked to load without looking at it.
 */
#include "model/groups/CVQAttrGroupNullImpl.h"

void CVQAttrGroupNullImpl::GetBufInfo(SBufInfo& info) const
{
    info.code = kKindNull;
    info.length = 0;
}

void CVQAttrGroupNullImpl::SaveToBuf(BYTE*) const {}

bool CVQAttrGroupNullImpl::LoadFromBuf(const SBufInfo*, const BYTE*) { return true; }

bool CVQAttrGroupNullImpl::GetAttribute(const std::wstring&, CVQISAttributePtr&) { return false; }

bool CVQAttrGroupNullImpl::StoreAttribute(const CVQISAttributePtr&) { return false; }

// Clearing keeps a caller from seeing a previous group's list.
void CVQAttrGroupNullImpl::EnumAttrInfo(std::vector<SAttrInfo>& infos) const { infos.clear(); }

bool CVQAttrGroupNullImpl::GetAttrInfo(const std::wstring&, SAttrInfo&) const { return false; }

std::wstring CVQAttrGroupNullImpl::GetProviderName() const { return std::wstring(); }
