#pragma once
// An attribute group whose look-ups can be made to fail with CVQError, for the error
// paths of the item.

#include "model/groups/CVQAttrGroupI.h"

class CAttrGroupFailingTestDouble : public CVQAttrGroupI {
public:
    void GetBufInfo(SBufInfo& info) const override { info = SBufInfo{}; }
    void SaveToBuf(BYTE*) const override {}
    bool LoadFromBuf(const SBufInfo*, const BYTE*) override { return true; }
    bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) override;
    bool StoreAttribute(const CVQISAttributePtr& attr) override;
    void EnumAttrInfo(std::vector<SAttrInfo>& infos) const override;
    bool GetAttrInfo(const std::wstring& name, SAttrInfo& info) const override;
    std::wstring GetProviderName() const override { return L"failing"; }
};
