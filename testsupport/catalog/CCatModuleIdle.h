#pragma once
// A catalogue module that keeps nothing: attaching, flushing and compacting succeed and do
// nothing, and it answers no other interface. Test doubles derive from it through the
// module interface they stand for and override what they watch.

#include "catalog/module/CVQCatModuleI.h"

template <class Interface = CVQCatModuleI>
class CCatModuleIdle : public Interface {
public:
    explicit CCatModuleIdle(const GUID& guid = GUID_NULL) : m_guid(guid) {}

    bool QueryInterface(const GUID&, std::shared_ptr<void>& out) override
    {
        out.reset();
        return false;
    }
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override
    {
        info = std::make_shared<CVQCatModuleInfoImpl>(m_guid, 0x0100);
    }
    HRESULT Attach(const std::weak_ptr<CVQCatalog>&) override { return S_OK; }
    HRESULT Detach() override { return S_OK; }
    HRESULT Compact() override { return S_OK; }
    void Flush() override {}
    bool IsModified() override { return false; }
    void ClearModified() override {}
    void DumpStatistics(const CatStatWriter&) override {}

protected:
    GUID m_guid;
};
