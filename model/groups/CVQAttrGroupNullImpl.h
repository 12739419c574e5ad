/*
 * The inherited StoreNull and StoreBytes end at this class's GetAttrInfo, which knows no name,
 * while StoreTypedBytes builds its attribute first and is then turned down by StoreAttribute; so
 * none of the three needs an override.
 */
#pragma once
// The group of a provider that keeps no values (virtual folders): stores nothing.

#include "model/groups/CVQAttrGroupI.h"

class CVQAttrGroupNullImpl : public CVQAttrGroupI {
public:
    void GetBufInfo(SBufInfo& info) const override;
    void SaveToBuf(BYTE* data) const override;
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override;
    bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) override;
    bool StoreAttribute(const CVQISAttributePtr& attr) override;
    void EnumAttrInfo(std::vector<SAttrInfo>& infos) const override;
    bool GetAttrInfo(const std::wstring& name, SAttrInfo& info) const override;
    std::wstring GetProviderName() const override;
    virtual DWORD GetKind() const { return kKindNull; }
};
