#pragma once
// An item that takes no child (AddChild answers false) and answers everything else as the
// item it stands for: for the callers that must leave the tree as it was when a parent refuses.

#include "model/item/CVQISI.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qbtest {

class CChildRefusingItem : public CVQISI {
public:
    explicit CChildRefusingItem(CVQISPtr item) : m_item(std::move(item)) {}
    ULONGLONG GetID() const override { return m_item->GetID(); }
    bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) override { return m_item->GetAttribute(name, attr); }
    bool SetAttribute(const CVQISAttributePtr& attr) override { return m_item->SetAttribute(attr); }
    ULONGLONG GetParentID() const override { return m_item->GetParentID(); }
    const ISIDArray& GetChildIDs() const override { return m_item->GetChildIDs(); }
    bool AddChild(const CVQISPtr&) override { return false; }
    bool RemoveChild(ULONGLONG childId) override { return m_item->RemoveChild(childId); }
    const wchar_t* GetAccCode() const override { return m_item->GetAccCode(); }
    const std::vector<CVQISPDPtr>& GetISPDs() const override { return m_item->GetISPDs(); }
    void EnumAttrInfo(std::vector<SAttrInfo>& infos) override { m_item->EnumAttrInfo(infos); }
    bool GetAttrInfo(const std::wstring& name, SAttrInfo& info) override { return m_item->GetAttrInfo(name, info); }
    DWORD GetFlags() const override { return m_item->GetFlags(); }
    CVQCatModuleISPtr GetModule() const override { return m_item->GetModule(); }

private:
    CVQISPtr m_item;
};

} // namespace qbtest
