#pragma once
// Catalogue modules that keep nothing, and their factory.

#include "catalog/catalog/CCMFactoryI.h"
#include "catalog/catalog/CVQCatModuleI.h"

namespace qbbench {

// A module that keeps nothing, for the modules every catalogue loads that a benchmark does
// not measure.
class CIdleModule : public CVQCatModuleI {
public:
    bool QueryInterface(const GUID&, std::shared_ptr<void>& out) override
    {
        out.reset();
        return false;
    }
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override
    {
        info = std::make_shared<CVQCatModuleInfoImpl>(GUID_NULL, 0x0100);
    }
    HRESULT Attach(const std::weak_ptr<CVQCatalog>&) override { return S_OK; }
    HRESULT Detach() override { return S_OK; }
    HRESULT Compact() override { return S_OK; }
    void Flush() override {}
    bool IsModified() override { return false; }
    void ClearModified() override {}
    void DumpStatistics(const CatStatWriter&) override {}
};

class CIdleFactory : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr& module) override
    {
        module = std::make_shared<CIdleModule>();
        return S_OK;
    }
};

} // namespace qbbench
